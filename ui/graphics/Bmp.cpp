/*
 * Converts between the bytes of a BMP file and a surface, in both directions, keeping no state
 * between calls. Reading goes strictly forward: header fields, then size, depth and compression,
 * then colour masks or palette, then the place and length of the pixel data. Only after that is
 * the surface allocated and filled row by row, so the row loop does no bounds checks on the file
 * and relies on the earlier ones. A failed check throws, so a caller gets a whole picture or none.
 * Writing produces one fixed layout, whose total size is worked out before the buffer is made.
 */
#include "ui/graphics/Bmp.h"

#include <bit>
#include <string>

#include "rtl/Exceptions.h"
#include "ui/graphics/Dib.h"
#include "ui/graphics/LittleEndian.h"

namespace ui {

namespace {

[[noreturn]] void Bad(const std::string& what) {
  throw rtl::EInvalidGraphic("Bitmap image is not valid: " + what);
}

std::string N(std::int64_t v) {
  return std::to_string(v);
}

using little_endian::I32;
using little_endian::U16;
using little_endian::U32;

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;
constexpr std::size_t kFileHeader = 14;

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits.
struct Channel {
  // A mask of 0 leaves bits at 0, which marks a channel the file does not have; it reads as 0.
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  static Channel From(std::uint32_t mask, int bpp, const char* name) {
    Channel c;
    c.mask = mask;
    if (mask == 0) return c;
    // The test for 32 comes first because shifting a 32-bit value by 32 is undefined.
    if (bpp < 32 && (mask >> bpp) != 0)
      Bad(std::string(name) + " mask exceeds " + N(bpp) + " bits per pixel");
    // For mask 0x07E0 this gives shift 5 and 6 bits.
    c.shift = std::countr_zero(mask);
    c.bits = std::popcount(mask);
    // Once shifted down, the lowest run of ones must hold all the set bits. Mask 0x0500 becomes 5,
    // whose run is 1 long while 2 bits are set, so it is refused.
    if (std::countr_one(mask >> c.shift) != c.bits)
      Bad(std::string(name) + " mask is not a contiguous run of bits");
    return c;
  }
  std::uint32_t Get(std::uint32_t pixel) const {
    if (bits == 0) return 0;
    const std::uint32_t v = (pixel & mask) >> shift;
    // Wide channels keep their top 8 bits. Returning here also keeps the shift below under 8, so
    // it cannot overflow.
    if (bits >= 8) return v >> (bits - 8);
    const std::uint32_t max = (1u << bits) - 1;
    // Rounds to nearest, so that full scale reaches 255: with 5 bits, 31 gives 255 and 16 gives
    // (4080 + 15) / 31 = 132.
    return (v * 255 + max / 2) / max;
  }
};

}  // namespace

TSurface DecodeBmp(std::span<const std::uint8_t> f) {
  const std::size_t size = f.size();
  if (size < kFileHeader)
    Bad("the file has " + N(size) + " bytes, fewer than the 14-byte file header");
  if (f[0] != 'B' || f[1] != 'M') Bad("the signature is not \"BM\"");
  const std::uint32_t off_bits = U32(f, 10);
  if (size < kFileHeader + 4) Bad("the file ends before the bitmap header");
  const std::uint32_t header = U32(f, 14);
  if (header != 12 && header != 40 && header != 52 && header != 56 && header != 108 &&
      header != 124)
    Bad("bitmap header size " + N(header) + " is not supported");
  // From here on the fixed fields can be read without further checks: the last one ends at byte 26
  // for the 12-byte header and at byte 50 for the others.
  if (size < kFileHeader + header)
    Bad("the file ends inside the " + N(header) + "-byte bitmap header");

  // The short header has unsigned 16-bit sizes and no compression field, so such a file is never
  // top-down and stays kRgb.
  const bool core = header == 12;
  std::int64_t width, height;
  std::uint32_t planes, bpp, compression = kRgb, colours_used = 0;
  if (core) {
    width = U16(f, 18);
    height = U16(f, 20);
    planes = U16(f, 22);
    bpp = U16(f, 24);
  } else {
    width = I32(f, 18);
    height = I32(f, 22);
    planes = U16(f, 26);
    bpp = U16(f, 28);
    compression = U32(f, 30);
    colours_used = U32(f, 46);
  }
  const bool top_down = height < 0;
  if (top_down) height = -height;  // 64 bits: the most negative 32-bit height does not wrap
  if (width <= 0) Bad("the width is " + N(width));
  if (height == 0) Bad("the height is 0");
  if (!BmpSizeAllowed(width, height))
    Bad("the size " + N(width) + " x " + N(height) + " is too large");
  if (planes != 1) Bad(N(planes) + " colour planes (must be 1)");

  if (compression == kRle8 || compression == kRle4) Bad("RLE compression is not supported");
  if (compression != kRgb && compression != kBitfields)
    Bad("compression method " + N(compression) + " is not supported");
  const bool depth_ok = core ? (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24)
                        : compression == kBitfields ? (bpp == 16 || bpp == 32)
                                                    : (bpp == 1 || bpp == 4 || bpp == 8 ||
                                                       bpp == 16 || bpp == 24 || bpp == 32);
  if (!depth_ok)
    Bad(N(bpp) + " bits per pixel" + (compression == kBitfields ? " with colour masks" : "") +
        " is not supported");

  // Colour masks: inside the larger headers, or three words after the 40-byte one.
  std::size_t table = kFileHeader + header;
  Channel red, green, blue;
  if (compression == kBitfields) {
    // Byte 54 holds the masks in either case. Only after the 40-byte header do they push the
    // palette and pixel data back, by 12 bytes.
    std::size_t at = kFileHeader + 40;
    if (header == 40) {
      if (size < at + 12) Bad("the file ends inside the colour masks");
      table += 12;
    }
    red = Channel::From(U32(f, at), static_cast<int>(bpp), "the red");
    green = Channel::From(U32(f, at + 4), static_cast<int>(bpp), "the green");
    blue = Channel::From(U32(f, at + 8), static_cast<int>(bpp), "the blue");
  } else if (bpp == 16) {
    red = Channel::From(0x7C00, 16, "the red");
    green = Channel::From(0x03E0, 16, "the green");
    blue = Channel::From(0x001F, 16, "the blue");
  } else if (bpp == 32) {
    red = Channel::From(0xFF0000, 32, "the red");
    green = Channel::From(0x00FF00, 32, "the green");
    blue = Channel::From(0x0000FF, 32, "the blue");
  }

  std::vector<std::uint32_t> palette;
  std::size_t headers_end = table;
  if (bpp <= 8) {
    const std::uint32_t most = 1u << bpp;
    // A count of 0 means the full palette, such as 16 colours at 4 bits.
    const std::uint32_t count = colours_used == 0 ? most : colours_used;
    if (count > most)
      Bad("a palette of " + N(count) + " colours is too large for " + N(bpp) + " bits per pixel");
    const std::size_t entry = core ? 3 : 4;
    headers_end = table + count * entry;
    if (headers_end > size) Bad("the palette of " + N(count) + " colours is truncated");
    palette = dib::ReadPalette(f, table, count, entry);
  }
  // A gap between the headers and the pixels is accepted; an overlap is not.
  if (off_bits < headers_end)
    Bad("the pixel data offset " + N(off_bits) + " lies inside the headers" +
        (bpp <= 8 ? " or the palette" : ""));
  if (off_bits > size)
    Bad("the pixel data offset " + N(off_bits) + " lies past the end of the file (" + N(size) +
        " bytes)");

  // Sizes are bounded by the bitmap limits above, so these products fit easily in 64 bits.
  const std::int64_t row_bits = width * bpp;
  // Three pixels of 24 bits are 72 bits: 9 bytes of data in a stride of 12. Two such rows need 12
  // + 9 = 21 bytes, as the last may stop short.
  const std::int64_t stride = (row_bits + 31) / 32 * 4;
  const std::int64_t row_bytes = (row_bits + 7) / 8;
  const std::int64_t needed = stride * (height - 1) + row_bytes;
  const std::int64_t available = static_cast<std::int64_t>(size - off_bits);
  if (available < needed)
    Bad("the pixel data is truncated: " + N(available) + " of " + N(needed) + " bytes");

  TSurface out(static_cast<int>(width), static_cast<int>(height));
  const int w = static_cast<int>(width);
  for (std::int64_t r = 0; r < height; ++r) {
    const std::uint8_t* row = f.data() + off_bits + r * stride;
    // Row 0 of the file is the bottom of the picture unless the height was negative.
    std::uint32_t* dest = out.Row(static_cast<int>(top_down ? r : height - 1 - r));
    switch (bpp) {
      case 1:
      case 4:
      case 8:
        // A result of 0 or more is the offending palette index; a negative one means the row was
        // converted.
        if (const std::int64_t index = dib::IndexedRow(row, w, bpp, palette, dest); index >= 0)
          Bad("palette index " + N(index) + " lies beyond the " + N(palette.size()) +
              " colours of the palette");
        break;
      case 16:
        for (int x = 0; x < w; ++x) {
          const std::uint32_t p = row[2 * x] | static_cast<std::uint32_t>(row[2 * x + 1]) << 8;
          dest[x] = red.Get(p) << 16 | green.Get(p) << 8 | blue.Get(p);
        }
        break;
      case 24:
        dib::RgbRow(row, w, dest);
        break;
      case 32:
        for (int x = 0; x < w; ++x) {
          // Each byte is widened to unsigned before shifting, since a high byte shifted by 24 as
          // an int could reach the sign bit.
          const std::uint32_t p = row[4 * x] | static_cast<std::uint32_t>(row[4 * x + 1]) << 8 |
                                  static_cast<std::uint32_t>(row[4 * x + 2]) << 16 |
                                  static_cast<std::uint32_t>(row[4 * x + 3]) << 24;
          dest[x] = red.Get(p) << 16 | green.Get(p) << 8 | blue.Get(p);
        }
        break;
    }
  }
  return out;
}

std::vector<std::uint8_t> EncodeBmp(const TSurface& pixels) {
  const int w = pixels.Width(), h = pixels.Height();
  if (w <= 0 || h <= 0) throw rtl::EInvalidGraphic("An empty bitmap cannot be written as BMP");
  const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
  const std::size_t offset = kFileHeader + 40;
  const std::size_t total = offset + stride * static_cast<std::size_t>(h);
  // The file size is stored in a 32-bit field, so a larger total would be cut off there.
  if (total > 0xFFFFFFFFu) throw rtl::EInvalidGraphic("Bitmap too large for a BMP file");
  // Zero filling also supplies the row padding and the header fields not set below, among them the
  // colour count.
  std::vector<std::uint8_t> out(total, 0);
  auto put16 = [&](std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(total));
  put32(10, static_cast<std::uint32_t>(offset));
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(w));
  put32(22, static_cast<std::uint32_t>(h));
  put16(26, 1);
  put16(28, 24);
  put32(30, kRgb);
  put32(34, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(h)));
  put32(38, 2835);  // 72 dots per inch, in dots per metre
  put32(42, 2835);
  for (int y = 0; y < h; ++y) {
    // The height is written as positive, so the top row of the surface goes last in the file.
    std::uint8_t* row = out.data() + offset + static_cast<std::size_t>(h - 1 - y) * stride;
    const std::uint32_t* src = pixels.Row(y);
    for (int x = 0; x < w; ++x) {
      // Blue comes first in the file; the top byte of the pixel is dropped.
      row[3 * x] = static_cast<std::uint8_t>(src[x]);
      row[3 * x + 1] = static_cast<std::uint8_t>(src[x] >> 8);
      row[3 * x + 2] = static_cast<std::uint8_t>(src[x] >> 16);
    }
  }
  return out;
}

}  // namespace ui
