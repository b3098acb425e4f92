// The pixel rows of device-independent bitmaps, as BMP files and icon images hold them: shared
// by the BMP and icon readers, which check sizes and offsets before they decode a row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ui::dib {

// `count` palette entries of `entry` bytes each (3: blue, green, red; 4: and a byte left
// unread) from `at`, as 0x00RRGGBB. The bytes must exist.
std::vector<std::uint32_t> ReadPalette(std::span<const std::uint8_t> file, std::size_t at,
                                       std::size_t count, std::size_t entry);

// A row of `width` palette indexes of `bpp` bits (1, 4 or 8; the first pixel in the highest
// bits) into `out`. Returns the first index past the palette, or -1 when there is none (the
// row is then wholly written).
std::int64_t IndexedRow(const std::uint8_t* row, int width, unsigned bpp,
                        std::span<const std::uint32_t> palette, std::uint32_t* out);

// A row of `width` 24-bit pixels (blue, green, red) into `out` as 0x00RRGGBB.
void RgbRow(const std::uint8_t* row, int width, std::uint32_t* out);

}  // namespace ui::dib
