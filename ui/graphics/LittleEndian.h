/// @file
/// Little-endian integers in file data, as BMP and ICO files hold them. The caller has checked
/// that the bytes exist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

/// Readers of little-endian integers in file data.
namespace ui::little_endian {

/// The unsigned 16-bit integer at byte `at`.
inline std::uint32_t U16(std::span<const std::uint8_t> f, std::size_t at) {
  return static_cast<std::uint32_t>(f[at]) | static_cast<std::uint32_t>(f[at + 1]) << 8;
}
/// The unsigned 32-bit integer at byte `at`.
inline std::uint32_t U32(std::span<const std::uint8_t> f, std::size_t at) {
  return U16(f, at) | U16(f, at + 2) << 16;
}
/// The signed 32-bit integer at byte `at`.
inline std::int32_t I32(std::span<const std::uint8_t> f, std::size_t at) {
  return static_cast<std::int32_t>(U32(f, at));
}

}  // namespace ui::little_endian
