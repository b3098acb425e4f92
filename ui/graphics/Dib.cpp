/*
 * Turns the stored bytes of a bitmap into 0x00RRGGBB pixels, a palette or a row at a time. Lengths
 * are not checked here, so callers must do that first.
 */
#include "ui/graphics/Dib.h"

namespace ui::dib {

std::vector<std::uint32_t> ReadPalette(std::span<const std::uint8_t> file, std::size_t at,
                                       std::size_t count, std::size_t entry) {
  std::vector<std::uint32_t> palette(count);
  for (std::size_t i = 0; i < count; ++i, at += entry)
    palette[i] = static_cast<std::uint32_t>(file[at + 2]) << 16 |
                 static_cast<std::uint32_t>(file[at + 1]) << 8 | file[at];
  return palette;
}

std::int64_t IndexedRow(const std::uint8_t* row, int width, unsigned bpp,
                        std::span<const std::uint32_t> palette, std::uint32_t* out) {
  const std::uint32_t low = (1u << bpp) - 1;
  for (int x = 0; x < width; ++x) {
    const std::size_t bit = static_cast<std::size_t>(x) * bpp;
    // Counts down from the high bits: with 4 bits per pixel, x = 1 gives bit 4 and shift 0, the
    // low half of the byte.
    const unsigned shift = 8 - bpp - static_cast<unsigned>(bit % 8);
    const std::uint32_t index = (row[bit / 8] >> shift) & low;
    // Stops with the pixels before x already written.
    if (index >= palette.size()) return index;
    out[x] = palette[index];
  }
  return -1;
}

void RgbRow(const std::uint8_t* row, int width, std::uint32_t* out) {
  for (int x = 0; x < width; ++x)
    out[x] = static_cast<std::uint32_t>(row[3 * x + 2]) << 16 |
             static_cast<std::uint32_t>(row[3 * x + 1]) << 8 | row[3 * x];
}

}  // namespace ui::dib
