// Little-endian integers in file data, as BMP and ICO files hold them. The caller has checked
// that the bytes exist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ui::little_endian {

inline std::uint32_t U16(std::span<const std::uint8_t> f, std::size_t at) {
  return static_cast<std::uint32_t>(f[at]) | static_cast<std::uint32_t>(f[at + 1]) << 8;
}
inline std::uint32_t U32(std::span<const std::uint8_t> f, std::size_t at) {
  return U16(f, at) | U16(f, at + 2) << 16;
}
inline std::int32_t I32(std::span<const std::uint8_t> f, std::size_t at) {
  return static_cast<std::int32_t>(U32(f, at));
}

}  // namespace ui::little_endian
