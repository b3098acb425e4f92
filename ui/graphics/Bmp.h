/// @file
/// The BMP file format: reading the common variants and writing 24-bit files.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/graphics/Surface.h"

namespace ui {

/// The largest side a BMP file may ask for. Larger sizes are refused before anything is
/// allocated, so that a bad file cannot make the reader take much memory.
inline constexpr std::int64_t kMaxBmpSide = 16384;
/// The most memory the pixels of one BMP file may take (256 MiB, four bytes a pixel).
inline constexpr std::int64_t kMaxBmpBytes = std::int64_t{256} << 20;
/// Whether a BMP file may be `width` × `height` pixels: within both limits.
constexpr bool BmpSizeAllowed(std::int64_t width, std::int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxBmpSide && height <= kMaxBmpSide &&
         width * height * 4 <= kMaxBmpBytes;
}

/// Reads a BMP file: the 14-byte file header, then the 12-byte core header or a 40-, 52-, 56-,
/// 108- or 124-byte info header; 1, 4 and 8 bits per pixel with a palette (3-byte entries after
/// a core header, 4-byte ones otherwise, as many as the colour count gives), 16 and 32 bits with
/// colour masks (BI_BITFIELDS, or the usual 5-5-5 and 8-8-8 layouts without them), 24 bits;
/// rows bottom-up or, for a negative height, top-down, each padded to 4 bytes (the last row may
/// lack its padding). The alpha channel is ignored.
///
/// Anything else raises rtl::EInvalidGraphic with "Bitmap image is not valid: " and what is
/// wrong: truncated headers, palettes or pixel data, a wrong signature, sizes of 0 or beyond the
/// limits above, unsupported header sizes, depths or compressions (RLE included), colour masks
/// that are not contiguous runs of bits, and palette indexes beyond the palette (an index past
/// the colours the file declares is an error, not clamped). Every offset and length is checked
/// before it is used.
TSurface DecodeBmp(std::span<const std::uint8_t> file);

/// A 24-bit BMP with the 40-byte info header, rows bottom-up: pixels read back exactly. Raises
/// rtl::EInvalidGraphic for an empty surface, which BMP cannot hold.
std::vector<std::uint8_t> EncodeBmp(const TSurface& pixels);

}  // namespace ui
