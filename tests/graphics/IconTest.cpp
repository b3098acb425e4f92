// Reading ICO files for window icons: the depths, the mask and the alpha, the choice among
// images, and files that are not right.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Icon.h"
#include "rtl/Exceptions.h"
#include "ui/graphics/Icon.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian, low byte first, as the ICO format stores its numbers. Bits above the low 16 are
// dropped.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Overwrites four bytes in place and never grows the vector, so `at + 4` must not exceed its size.
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// The image part of an ICO entry (info header, palette, rows bottom-up, mask), `bpp` bits a
// pixel. `argb` holds the pixels top row first; at 8 bits or less the palette is the distinct
// colours in order of appearance. `transparent` sets mask bits.
Bytes ImageData(int width, int height, int bpp, const std::vector<std::uint32_t>& argb,
                const std::vector<bool>& transparent) {
  // The search compares only the low 24 bits, so pixels that differ just in alpha share an entry.
  // 0x102030, 0xF0E0D0, 0x102030 gives two entries and the indexes 0, 1, 0.
  std::vector<std::uint32_t> palette;
  std::vector<std::uint32_t> index;
  for (std::uint32_t p : argb) {
    std::size_t i = 0;
    while (i < palette.size() && palette[i] != (p & 0xFFFFFF)) ++i;
    if (i == palette.size()) palette.push_back(p & 0xFFFFFF);
    index.push_back(static_cast<std::uint32_t>(i));
  }
  // Direct-colour images carry no palette. Clearing it here also makes the colour count written
  // below 0.
  if (bpp > 8) palette.clear();
  Bytes b;
  Put32(b, 40);
  Put32(b, width);
  // The header's height counts the colour rows and the mask rows together, so a 32-row icon says
  // 64.
  Put32(b, height * 2);
  Put16(b, 1);
  Put16(b, bpp);
  // Compression, image size and the two resolutions; zero compression means plain rows. With these
  // the header comes to its 40 bytes.
  for (int i = 0; i < 4; ++i) Put32(b, 0);
  Put32(b, static_cast<std::uint32_t>(palette.size()));
  Put32(b, 0);
  for (std::uint32_t c : palette) Put32(b, c);
  // Rows are padded to whole 4-byte units: 3 pixels at 24 bits are 72 bits, so 12 bytes, of which
  // 9 are used.
  const std::size_t row_bytes = (width * bpp + 31) / 32 * 4;
  for (int y = height - 1; y >= 0; --y) {
    Bytes row(row_bytes, 0);
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      const std::uint32_t p = argb[i];
      if (bpp <= 8) {
        const int bit = x * bpp;
        // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by 0.
        // Depths of 1, 4 and 8 divide a byte evenly, so no pixel straddles two.
        row[bit / 8] |= static_cast<std::uint8_t>(index[i] << (8 - bpp - bit % 8));
      } else {
        const int at = x * (bpp / 8);
        // Blue, green, red, then alpha at 32 bits only; at 24 bits the top byte of the pixel is
        // lost.
        row[at] = p & 0xFF;
        row[at + 1] = (p >> 8) & 0xFF;
        row[at + 2] = (p >> 16) & 0xFF;
        if (bpp == 32) row[at + 3] = (p >> 24) & 0xFF;
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  // The mask has one bit a pixel whatever the depth, with its own padding to 4 bytes, and follows
  // the colour rows bottom-up too.
  const std::size_t mask_bytes = (width + 31) / 32 * 4;
  for (int y = height - 1; y >= 0; --y) {
    Bytes row(mask_bytes, 0);
    for (int x = 0; x < width; ++x)
      if (transparent[static_cast<std::size_t>(y) * width + x]) row[x / 8] |= 0x80 >> (x % 8);
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

// An ICO file holding the images in this order; each entry's width byte is the image's width.
Bytes IcoFile(const std::vector<std::pair<int, Bytes>>& images) {
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, static_cast<std::uint32_t>(images.size()));
  // Image data starts after the 6-byte header and one 16-byte entry per image: at 22 for one
  // image, at 54 for three.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (const auto& [width, data] : images) {
    b.push_back(static_cast<std::uint8_t>(width));
    // The height byte repeats the width, so a 3 x 2 picture has an entry of 3 x 3, and its height
    // of 2 can come only from the image header.
    b.push_back(static_cast<std::uint8_t>(width));
    b.push_back(0);
    b.push_back(0);
    Put16(b, 1);
    Put16(b, 0);
    Put32(b, static_cast<std::uint32_t>(data.size()));
    Put32(b, offset);
    offset += static_cast<std::uint32_t>(data.size());
  }
  // Same order as the entries, since the offsets above were summed in that order.
  for (const auto& image : images) b.insert(b.end(), image.second.begin(), image.second.end());
  return b;
}

TEST(IconTest, DemonstrationIconReadsBackPixelForPixel) {
  // The 16 colours of the classic palette the icon's generator uses.
  constexpr std::array<std::uint32_t, 16> kPalette = {
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  const ui::TIconImage icon = ui::ReadIcon(demo_gen::IconFile());
  ASSERT_EQ(icon.Width, 32);
  ASSERT_EQ(icon.Height, 32);
  const std::vector<std::uint8_t> indexes = demo_gen::IconPixels();
  // The loop indexes both vectors by `i`, so a size mismatch has to stop the test here.
  ASSERT_EQ(icon.Pixels.size(), indexes.size());
  for (std::size_t i = 0; i < indexes.size(); ++i)
    ASSERT_EQ(icon.Pixels[i], 0xFF000000u | kPalette[indexes[i]]) << "pixel " << i;
}

TEST(IconTest, EveryDepthReadsTheSamePictureAndItsMask) {
  // 3 x 2: an odd width, so that rows are padded; two colours fit every depth.
  const std::vector<std::uint32_t> picture = {0x102030, 0xF0E0D0, 0x102030,
                                              0xF0E0D0, 0xF0E0D0, 0x102030};
  const std::vector<bool> clear = {false, true, false, false, false, true};
  // A masked pixel keeps its colour and gets alpha 0, an unmasked one gets 0xFF: the first is
  // 0xFF102030, the second 0x00F0E0D0.
  std::vector<std::uint32_t> expected;
  for (std::size_t i = 0; i < picture.size(); ++i)
    expected.push_back(picture[i] | (clear[i] ? 0u : 0xFF000000u));
  for (int bpp : {1, 4, 8, 24}) {
    SCOPED_TRACE(std::to_string(bpp) + " bits");
    const ui::TIconImage icon = ui::ReadIcon(IcoFile({{3, ImageData(3, 2, bpp, picture, clear)}}));
    EXPECT_EQ(icon.Width, 3);
    EXPECT_EQ(icon.Height, 2);
    EXPECT_EQ(icon.Pixels, expected);
  }
}

TEST(IconTest, ThirtyTwoBitsBringTheirAlphaUnlessItIsAllZero) {
  // The mask contradicts the first picture's alpha: pixel 0 is masked yet must keep 0x80, so one
  // non-zero alpha makes the mask irrelevant. With every alpha zero the mask decides, and pixel 1
  // becomes opaque.
  const std::vector<bool> mask = {true, false};
  const std::vector<std::uint32_t> with_alpha = {0x80112233, 0x00445566};
  EXPECT_EQ(ui::ReadIcon(IcoFile({{2, ImageData(2, 1, 32, with_alpha, mask)}})).Pixels, with_alpha);
  const std::vector<std::uint32_t> without = {0x00112233, 0x00445566};
  EXPECT_EQ(ui::ReadIcon(IcoFile({{2, ImageData(2, 1, 32, without, mask)}})).Pixels,
            (std::vector<std::uint32_t>{0x00112233, 0xFF445566}));
}

TEST(IconTest, TakesTheImageOfTheAskedWidthElseTheWidest) {
  auto image = [](int width) {
    return ImageData(width, width, 4, std::vector<std::uint32_t>(width * width, 0x123456),
                     std::vector<bool>(width * width, false));
  };
  // The widest stands in the middle, so taking the first or last image cannot pass for taking the
  // widest. Asking for 24 gives 48, although 32 is nearer.
  const Bytes file = IcoFile({{16, image(16)}, {48, image(48)}, {32, image(32)}});
  EXPECT_EQ(ui::ReadIcon(file, 16).Width, 16);
  EXPECT_EQ(ui::ReadIcon(file, 32).Width, 32);
  EXPECT_EQ(ui::ReadIcon(file, 24).Width, 48);
}

TEST(IconTest, FilesThatAreNotRightRaiseInvalidGraphic) {
  const Bytes good = demo_gen::IconFile();  // the image begins at 22: header, palette, rows, mask
  constexpr std::size_t kImage = 22;
  auto patched = [&](std::size_t at, std::uint32_t value) {
    Bytes b = good;
    Set32(b, at, value);
    return b;
  };
  auto cut = [&](std::size_t size) { return Bytes(good.begin(), good.begin() + size); };
  // Byte 14 is the length field of the first entry. The file itself stays whole, so the reader
  // must stop at the entry's length, not at the end of the file.
  auto with_length = [&](std::uint32_t length) { return patched(14, length); };
  Bytes cursor = good;
  cursor[2] = 2;
  Bytes png = good;
  png[kImage] = 0x89, png[kImage + 1] = 'P', png[kImage + 2] = 'N', png[kImage + 3] = 'G';
  Bytes bpp2 = good;
  // A single byte is set because Set32 at this place would also overwrite half of the compression
  // field that follows.
  bpp2[kImage + 14] = 2;
  struct Case {
    const char* name;
    Bytes file;
    const char* says;
  };
  // Each case spoils one thing and expects the message for it. An offset of 0xFFFFFFF0 plus the
  // length would wrap to a small number in 32 bits. In the cut lengths, 40 is the info header and
  // 64 a palette of 16 four-byte colours.
  const std::vector<Case> cases = {
      {"empty", {}, "header is truncated"},
      {"cursor file", cursor, "not that of an icon"},
      {"no images", patched(4, 0), "no images"},
      {"directory cut", cut(12), "directory is truncated"},
      {"image past the end", patched(18, 100000), "outside the file"},
      {"image longer than the file", with_length(100000), "outside the file"},
      {"offset near 4 GiB", patched(18, 0xFFFFFFF0), "outside the file"},
      {"PNG image", png, "PNG"},
      {"short image header", with_length(20), "header is truncated"},
      {"header size 12", patched(kImage, 12), "header size"},
      {"header size past the image", patched(kImage, 5000), "header size"},
      {"width 0", patched(kImage + 4, 0), "outside 1 to 256"},
      {"width 300", patched(kImage + 4, 300), "outside 1 to 256"},
      {"negative width", patched(kImage + 4, 0xFFFFFFE0), "outside 1 to 256"},
      {"odd height", patched(kImage + 8, 63), "outside 1 to 256"},
      {"top-down rows", patched(kImage + 8, 0xFFFFFFC0), "outside 1 to 256"},
      {"2 bits a pixel", bpp2, "2 bits a pixel"},
      {"RLE", patched(kImage + 16, 2), "compressed"},
      {"palette cut", with_length(40 + 30), "palette is truncated"},
      {"pixels cut", with_length(40 + 64 + 100), "truncated"},
      {"mask one byte short", with_length(static_cast<std::uint32_t>(good.size() - kImage - 1)),
       "truncated"},
      {"index past a 2-colour palette", patched(kImage + 32, 2), "beyond the palette"},
  };
  // Failures here do not end the loop, so one run reports every bad case. An exception of another
  // type is not caught and fails the test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ui::ReadIcon(c.file);
      ADD_FAILURE() << "no exception";
    } catch (const rtl::EInvalidGraphic& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("Icon image is not valid: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
  }
}

}  // namespace
