/*
 * Decodes one image of an icon file into top-down 32-bit pixels. ReadIcon lets ChooseEntry pick a
 * directory entry, cuts out the bytes it points at, checks header, palette and sizes, converts the
 * colour rows and finally settles transparency. The integer readers check no bounds, so each size
 * test must stay ahead of the reads it covers. Failures leave through Bad, which throws, so the
 * code after a failed test never runs.
 */
#include "ui/graphics/Icon.h"

#include <algorithm>
#include <string>

#include "rtl/Exceptions.h"
#include "ui/graphics/Dib.h"
#include "ui/graphics/LittleEndian.h"

namespace ui {
namespace {

[[noreturn]] void Bad(const std::string& what) {
  throw rtl::EInvalidGraphic("Icon image is not valid: " + what);
}

using little_endian::I32;
using little_endian::U16;
using little_endian::U32;

// Sizes in bytes: the file header, one directory entry, and the smallest image header accepted.
constexpr std::size_t kDirectory = 6;
constexpr std::size_t kEntry = 16;
constexpr std::size_t kInfoHeader = 40;
constexpr int kMaxSize = 256;

// The directory entry to read: the one of the asked width, else the widest (0 stands for 256).
std::size_t ChooseEntry(std::span<const std::uint8_t> file, int size) {
  if (file.size() < kDirectory) Bad("the header is truncated");
  if (U16(file, 0) != 0 || U16(file, 2) != 1) Bad("the header is not that of an icon file");
  const std::size_t count = U16(file, 4);
  if (count == 0) Bad("the file holds no images");
  if (file.size() < kDirectory + count * kEntry) Bad("the directory is truncated");
  std::size_t best = kDirectory;
  // Below every real width, so the first entry is taken at least. As the comparison is strict, the
  // earlier of two equally wide entries wins. Asked for 32 with width bytes 16, 0 and 48, the loop
  // settles on the second, at offset 6 + 16 = 22.
  int best_width = -1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kDirectory + i * kEntry;
    const int width = file[at] == 0 ? kMaxSize : file[at];
    if (width == size) return at;
    if (width > best_width) {
      best = at;
      best_width = width;
    }
  }
  return best;
}

}  // namespace

TIconImage ReadIcon(std::span<const std::uint8_t> file, int size) {
  const std::size_t entry = ChooseEntry(file, size);
  const std::uint64_t length = U32(file, entry + 8);
  const std::uint64_t offset = U32(file, entry + 12);
  // The offset is tested first so that the subtraction cannot wrap: in a file of 1000 bytes, an
  // image at 900 may have at most 100.
  if (offset > file.size() || length > file.size() - offset) Bad("an image lies outside the file");
  const std::span<const std::uint8_t> image = file.subspan(offset, length);
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
  if (image.size() >= 4 && std::equal(kPng, kPng + 4, image.begin()))
    Bad("PNG images are not supported");
  if (image.size() < kInfoHeader) Bad("the image header is truncated");
  const std::uint32_t header = U32(image, 0);
  // A header longer than 40 bytes is accepted, and its stated size says where the palette or
  // pixels begin. The upper limit also keeps the later subtractions from the image size from
  // wrapping.
  if (header < kInfoHeader || header > image.size()) Bad("the image header size is wrong");

  // The height counts the colour rows and the mask rows; rows run bottom-up.
  const std::int32_t width = I32(image, 4);
  // An icon 32 rows high states 64 here, so an odd number cannot be right; the lower limit also
  // refuses negative heights.
  const std::int32_t double_height = I32(image, 8);
  if (width < 1 || width > kMaxSize || double_height < 2 || double_height > 2 * kMaxSize ||
      double_height % 2 != 0)
    Bad("the size " + std::to_string(width) + " x " + std::to_string(double_height) +
        "/2 is outside 1 to 256");
  const int height = double_height / 2;
  const std::uint32_t bpp = U16(image, 14);
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
    Bad(std::to_string(bpp) + " bits a pixel are not supported");
  if (U32(image, 16) != 0) Bad("compressed images are not supported");

  std::size_t at = header;
  std::vector<std::uint32_t> palette;
  if (bpp <= 8) {
    std::uint64_t colours = U32(image, 32);
    // Zero stands for the full table, 16 colours at 4 bits. A larger count is cut to that, as no
    // index of this depth could reach further.
    if (colours == 0 || colours > (1u << bpp)) colours = 1u << bpp;
    if (image.size() - at < colours * 4) Bad("the palette is truncated");
    palette = dib::ReadPalette(image, at, colours, 4);
    at += colours * 4;
  }
  // Rows are padded to whole 4-byte units. Width 17 at 24 bits is 408 bits, so 13 units or 52
  // bytes; its mask row takes 4 bytes.
  const std::size_t row_bytes = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
  const std::size_t mask_row_bytes = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  if (image.size() - at < row_bytes * height + mask_row_bytes * height)
    Bad("the pixels or the mask are truncated");
  const std::size_t mask_at = at + row_bytes * height;

  TIconImage out;
  out.Width = width;
  out.Height = height;
  out.Pixels.resize(static_cast<std::size_t>(width) * height);
  bool any_alpha = false;
  for (int y = 0; y < height; ++y) {
    // Turns the stored order round: with 32 rows, output row 0 comes from stored row 31.
    const std::size_t row = at + (height - 1 - y) * row_bytes;
    std::uint32_t* dest = out.Pixels.data() + static_cast<std::size_t>(y) * width;
    if (bpp <= 8) {
      if (const std::int64_t index = dib::IndexedRow(image.data() + row, width, bpp, palette, dest);
          index >= 0)
        Bad("palette index " + std::to_string(index) + " is beyond the palette");
    } else if (bpp == 24) {
      dib::RgbRow(image.data() + row, width, dest);
    }
    if (bpp <= 24) {
      for (int x = 0; x < width; ++x) dest[x] |= 0xFF000000u;  // opaque unless the mask says
      continue;
    }
    for (int x = 0; x < width; ++x) {
      dest[x] = U32(image, row + static_cast<std::size_t>(x) * 4);
      // Gathered over the whole image: a single pixel with non-zero alpha is enough for the mask
      // to be ignored.
      any_alpha = any_alpha || (dest[x] >> 24) != 0;
    }
  }
  // The mask (1 = transparent) decides unless 32-bit pixels bring their own alpha.
  if (bpp == 32 && any_alpha) return out;
  for (int y = 0; y < height; ++y) {
    const std::size_t row = mask_at + (height - 1 - y) * mask_row_bytes;
    std::uint32_t* dest = out.Pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel is the highest bit of its byte: x = 10 is read from byte 1, shifted
      // right by 5.
      const bool transparent = (image[row + x / 8] >> (7 - x % 8)) & 1;
      // Either way the alpha is replaced and the colour kept, so a masked-out pixel still carries
      // its colour.
      dest[x] = transparent ? dest[x] & 0xFFFFFF : dest[x] | 0xFF000000u;
    }
  }
  return out;
}

}  // namespace ui
