/// @file
/// The binary form stream: "TPF0", then one object with its properties and children, in the
/// class library's little-endian encoding.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/streaming/FormTree.h"

namespace ui {

/// The first four bytes of every binary form stream.
inline constexpr std::uint8_t kFormSignature[4] = {'T', 'P', 'F', '0'};

/// Names and single-byte strings are Latin-1 in the stream, wide strings UTF-16; the tree holds
/// every text as UTF-8.
///
/// Raises rtl::EReadError naming the byte offset of anything malformed or truncated, and for
/// bytes left over after the root object; rtl::EOutOfMemory when memory runs out.
TObjectNode ReadBinaryForm(std::span<const std::uint8_t> stream);
/// Strings go in the single-byte code page where every character is in it, else as wide
/// strings (see TStringEncoding). Raises rtl::EWriteError for what the encoding cannot hold (a
/// name longer than 255 characters or with a character beyond Latin-1).
std::vector<std::uint8_t> WriteBinaryForm(const TObjectNode& root);

}  // namespace ui
