// The binary form stream: "TPF0", then one object with its properties and children, in the
// class library's little-endian encoding.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/streaming/FormTree.h"

namespace ui {

inline constexpr std::uint8_t kFormSignature[4] = {'T', 'P', 'F', '0'};

// Raises rtl::EReadError naming the byte offset of anything malformed or truncated, and for
// bytes left over after the root object.
TObjectNode ReadBinaryForm(std::span<const std::uint8_t> stream);
// Raises rtl::EWriteError for what the encoding cannot hold (a name longer than 255 bytes).
std::vector<std::uint8_t> WriteBinaryForm(const TObjectNode& root);

}  // namespace ui
