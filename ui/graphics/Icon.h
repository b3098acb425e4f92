/// @file
/// Reading icon files (ICO) for window icons.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace ui {

/// An icon image: pixels 0xAARRGGBB with straight alpha, top row first.
struct TIconImage {
  int Width = 0;                      ///< In pixels.
  int Height = 0;                     ///< In pixels.
  std::vector<std::uint32_t> Pixels;  ///< Width × Height of them, row after row.
};

/// Reads one image of an ICO file: the one `size` pixels wide when there is one, otherwise the
/// widest. Images are uncompressed bitmaps of 1, 4 or 8 bits a pixel with a palette, or of 24 or
/// 32 bits, followed by their transparency mask; a 32-bit image whose alpha is all zero takes
/// its transparency from the mask as well.
///
/// Anything else raises rtl::EInvalidGraphic with "Icon image is not valid: " and what is wrong:
/// a wrong header, no images, an entry or image outside the file, a PNG image, sizes of 0 or
/// beyond 256, unsupported depths or compressions, a truncated palette, pixels or mask. A
/// palette index past the palette is an error too.
TIconImage ReadIcon(std::span<const std::uint8_t> file, int size = 32);

}  // namespace ui
