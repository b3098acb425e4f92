// BMP reading and writing: each depth and header kind read from hand-made files, round trips
// through the writer, and a table of broken files with the message each must give.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SurfaceAssert.h"
#include "rtl/Exceptions.h"
#include "ui/graphics/Bmp.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the low 16 bits of v at offset `at`, low byte first as BMP fields are, and first grows
// the buffer with zeroes if the field would lie past its end.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Writes the low half first, so 0x00010203 becomes 03 02 01 00. Going through Put16 twice also
// extends a short buffer by whatever is needed.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// A BMP file assembled field by field, so that tests can state exactly what the file holds.
struct BmpFile {
  // Doubles as the number of bytes Build reserves after the 14-byte file header, and selects field
  // widths, palette entry size and where the masks go.
  std::uint32_t header = 40;  // 12 for the core header
  std::int32_t width = 3;
  // A negative value is stored as its two's complement and marks the rows as running top-down.
  std::int32_t height = 2;
  std::uint32_t planes = 1;
  std::uint32_t bpp = 24;
  std::uint32_t compression = 0;
  // 0 stands for the full palette of the depth, 2 entries at 1 bit. Build does not write this
  // field for the 12-byte header, which has no room for it.
  std::uint32_t colours_used = 0;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB
  // Left empty, no masks are written, even when compression is 3.
  std::vector<std::uint32_t> masks;    // red, green, blue
  Bytes pixels;                        // the rows exactly as stored

  // Lays the file out front to back: file header, bitmap header, masks, palette, pixels. Nothing
  // is checked against the rest, so contradictory fields come out exactly as given, which is what
  // the tests of broken files need.
  Bytes Build() const {
    Bytes b(14, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 14, header);
    if (header == 12) {
      // The core header has 16-bit sizes, so a larger or negative value would lose its upper half
      // here.
      Put16(b, 18, static_cast<std::uint32_t>(width));
      Put16(b, 20, static_cast<std::uint32_t>(height));
      Put16(b, 22, planes);
      Put16(b, 24, bpp);
    } else {
      Put32(b, 18, static_cast<std::uint32_t>(width));
      Put32(b, 22, static_cast<std::uint32_t>(height));
      Put16(b, 26, planes);
      Put16(b, 28, bpp);
      Put32(b, 30, compression);
      Put32(b, 46, colours_used);
    }
    // Pads the header to its declared length. Fields not set above, such as the image size and the
    // resolution, stay 0.
    b.resize(14 + header, 0);
    if (!masks.empty()) {
      // Offset 54 is the end of a file with a 40-byte header, so the three masks need 12 more
      // bytes there. In the 108- and 124-byte headers the same offset is already inside the
      // header, at its mask fields, and nothing is added.
      if (header == 40) b.resize(b.size() + 12, 0);
      for (std::size_t i = 0; i < masks.size(); ++i) Put32(b, 54 + 4 * i, masks[i]);
    }
    // Entries are stored blue, green, red. A fourth, zero byte follows except with the core
    // header, whose entries are 3 bytes long.
    for (std::uint32_t c : palette) {
      b.push_back(static_cast<std::uint8_t>(c));
      b.push_back(static_cast<std::uint8_t>(c >> 8));
      b.push_back(static_cast<std::uint8_t>(c >> 16));
      if (header != 12) b.push_back(0);
    }
    // Must come before the pixels are appended, since the current size is the offset at which they
    // start. The file size at offset 2 has to wait until after them.
    Put32(b, 10, static_cast<std::uint32_t>(b.size()));
    b.insert(b.end(), pixels.begin(), pixels.end());
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
  }
};

// The three channels differ within each colour, so a reader that swapped red and blue would give a
// visibly different value.
constexpr std::uint32_t A = 0x102030, B = 0xA0B0C0, C = 0x0A0B0C;

// Takes the rows top first, as the surface holds them, whatever order the file stores. The width
// comes from the first row, so there must be at least one and the others must have its length.
ui::TSurface Expected(std::vector<std::vector<std::uint32_t>> rows) {
  ui::TSurface s(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x) s.Row(static_cast<int>(y))[x] = rows[y][x];
  return s;
}

struct ReadCase {
  const char* name;
  BmpFile file;
  ui::TSurface expected;
};

// Starts from the default 3 x 2, 24-bit file, so a case states just the fields in which it
// differs.
BmpFile With(std::function<void(BmpFile&)> change) {
  BmpFile f;
  change(f);
  return f;
}

// 3 x 2 pictures; rows are given bottom-up in the files unless the height is negative.
std::vector<ReadCase> ReadCases() {
  // The picture shared by several cases below. Its two rows differ, so a reader that mixed up
  // bottom-up and top-down would fail.
  const ui::TSurface abc = Expected({{A, A, B}, {B, A, C}});
  return {
      {"OneBit", With([](BmpFile& f) {
         f.bpp = 1;
         f.palette = {A, B};
         // The leftmost pixel is the highest bit: 0xA0 is 1010 0000, giving indices 1, 0, 1. Three
         // zero bytes fill the row to a multiple of 4.
         f.pixels = {0xA0, 0, 0, 0,   // bottom row: B A B
                     0x20, 0, 0, 0};  // top row: A A B
       }),
       Expected({{A, A, B}, {B, A, B}})},
      {"FourBitShortPalette", With([](BmpFile& f) {
         f.bpp = 4;
         // Three entries instead of the 16 that 4 bits can address; the pixel data then starts
         // right after the third. In the pixels the high nibble is the left one.
         f.colours_used = 3;
         f.palette = {A, B, C};
         f.pixels = {0x10, 0x20, 0, 0,   // bottom row: B A C
                     0x00, 0x10, 0, 0};  // top row: A A B
       }),
       abc},
      {"EightBitCoreHeader", With([](BmpFile& f) {
         f.header = 12;
         f.bpp = 8;
         // Without a colour count in the core header the palette has to have all 256 entries.
         // Using indices 7, 200 and 255 reaches up to its last one.
         f.palette = std::vector<std::uint32_t>(256, 0);
         f.palette[7] = A;
         f.palette[200] = B;
         f.palette[255] = C;
         f.pixels = {200, 7, 255, 0, 7, 7, 200, 0};
       }),
       abc},
      {"EightBitTopDown", With([](BmpFile& f) {
         f.bpp = 8;
         f.height = -2;
         f.colours_used = 3;
         f.palette = {A, B, C};
         f.pixels = {0, 0, 1, 0, 1, 0, 2, 0};  // top row first
       }),
       abc},
      {"TwentyFourBit", With([](BmpFile& f) {
         // Pixels are stored blue, green, red. A row has 9 bytes of pixels and 3 of padding.
         f.pixels = {0xC0, 0xB0, 0xA0, 0x30, 0x20, 0x10, 0x0C, 0x0B, 0x0A, 0, 0, 0,
                     0x30, 0x20, 0x10, 0x30, 0x20, 0x10, 0xC0, 0xB0, 0xA0, 0, 0, 0};
       }),
       abc},
      {"ThirtyTwoBitAlphaIgnored", With([](BmpFile& f) {
         f.bpp = 32;
         // The fourth byte of each pixel varies from 0x00 to 0xFF, and the expected colours stay
         // the same.
         f.pixels = {0xC0, 0xB0, 0xA0, 0x7F, 0x30, 0x20, 0x10, 0x00, 0x0C, 0x0B, 0x0A, 0xFF,
                     0x30, 0x20, 0x10, 0x01, 0x30, 0x20, 0x10, 0x02, 0xC0, 0xB0, 0xA0, 0x03};
       }),
       abc},
      {"ThirtyTwoBitMasksInV5Header", With([](BmpFile& f) {
         f.header = 124;
         f.bpp = 32;
         f.compression = 3;
         // Red is in the lowest byte here, the reverse of the usual order, so 10 20 30 reads as
         // 0x102030. A reader ignoring the masks would swap red and blue.
         f.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};  // stored R, G, B
         f.width = 2;
         f.height = 1;
         f.pixels = {0x10, 0x20, 0x30, 0, 0xA0, 0xB0, 0xC0, 0};
       }),
       Expected({{A, B}})},
      {"SixteenBitDefault555", With([](BmpFile& f) {
         f.bpp = 16;
         f.width = 4;
         f.height = 1;
         // Little-endian words 0x7C00, 0x03E0, 0x001F and 0x4210. The last has 16 in each 5-bit
         // channel, and 16 of 31 widens to 132, or 0x84, so full intensity must reach 0xFF rather
         // than 0xF8.
         f.pixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0x42};
       }),
       Expected({{0xFF0000, 0x00FF00, 0x0000FF, 0x848484}})},
      {"SixteenBit565MasksAfterInfoHeader", With([](BmpFile& f) {
         f.bpp = 16;
         f.compression = 3;
         // Green has 6 bits and red and blue 5, so each channel must be widened by its own mask's
         // length. The masks sit between the 40-byte header and the pixels.
         f.masks = {0xF800, 0x07E0, 0x001F};
         f.width = 3;
         f.height = 1;
         f.pixels = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0};
       }),
       Expected({{0xFF0000, 0x00FF00, 0x0000FF}})},
      {"LastRowWithoutPadding", With([](BmpFile& f) {
         // 21 bytes instead of 24: the 3 padding bytes after the last stored row are absent, and
         // the reader must accept that.
         f.pixels = {0xC0, 0xB0, 0xA0, 0x30, 0x20, 0x10, 0x0C, 0x0B, 0x0A, 0,   0,
                     0,    0x30, 0x20, 0x10, 0x30, 0x20, 0x10, 0xC0, 0xB0, 0xA0};
       }),
       abc},
  };
}

class BmpRead : public ::testing::TestWithParam<ReadCase> {};

// Build runs here, inside the test, so a fault in decoding is reported under the name of its case.
TEST_P(BmpRead, GivesThePixels) {
  const ReadCase& c = GetParam();
  ui::TSurface got = ui::DecodeBmp(c.file.Build());
  EXPECT_TRUE(surface_test::SameSurface(got, c.expected));
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpRead, ::testing::ValuesIn(ReadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpWrite, RoundTripsEveryRowPadding) {
  // Widths 1 to 5 cover all four paddings of 24-bit rows.
  for (int w = 1; w <= 5; ++w) {
    // Three rows make a wrong stride show up, as rows after the first would be shifted. The pixel
    // formula is masked to 24 bits because the file has no place for a fourth byte.
    ui::TSurface s(w, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < w; ++x)
        s.Row(y)[x] = static_cast<std::uint32_t>((x * 73 + y * 151) * 0x010307) & 0xFFFFFF;
    Bytes file = ui::EncodeBmp(s);
    // Rounds the row up to a multiple of 4: widths 1 to 5 give 4, 8, 12, 12 and 16 bytes, with 1,
    // 2, 3, 0 and 1 of padding.
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
    EXPECT_EQ(file.size(), 54 + stride * 3) << "width " << w;
    EXPECT_TRUE(surface_test::SameSurface(ui::DecodeBmp(file), s)) << "width " << w;
  }
}

TEST(BmpWrite, WritesABottomUpTwentyFourBitFileWithTheInfoHeader) {
  ui::TSurface s(1, 2);
  s.Row(0)[0] = A;  // top
  s.Row(1)[0] = B;
  Bytes f = ui::EncodeBmp(s);
  // Two rows of one pixel, each 3 bytes padded to 4, after 54 bytes of headers; hence the 62 in
  // the size field, and the second stored row at 58.
  ASSERT_EQ(f.size(), 54u + 8);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(f[2] | f[3] << 8, 62);
  EXPECT_EQ(f[10], 54);
  EXPECT_EQ(f[14], 40);
  EXPECT_EQ(f[28], 24);
  EXPECT_EQ(f[22], 2);  // positive height: bottom-up
  EXPECT_EQ((Bytes{f.begin() + 54, f.begin() + 57}), (Bytes{0xC0, 0xB0, 0xA0}));  // bottom row B
  EXPECT_EQ((Bytes{f.begin() + 58, f.begin() + 61}), (Bytes{0x30, 0x20, 0x10}));
}

TEST(BmpWrite, RefusesAnEmptySurface) {
  EXPECT_THROW(ui::EncodeBmp(ui::TSurface()), rtl::EInvalidGraphic);
}

struct BadCase {
  const char* name;
  // A function rather than the bytes, so that the file is built when its test runs.
  std::function<Bytes()> file;
  // Looked for anywhere after the prefix, so a case may give just a fragment of the message.
  const char* message;  // the part after "Bitmap image is not valid: "
};

// A valid 4 x 2 file with 8 bits per pixel and a palette of 4 colours, to be broken.
BmpFile GoodEight() {
  BmpFile f;
  f.width = 4;
  f.bpp = 8;
  f.colours_used = 4;
  f.palette = {A, B, C, 0};
  // Four one-byte pixels fill a row without padding, and every palette index from 0 to 3 occurs.
  f.pixels = {0, 1, 2, 3, 3, 2, 1, 0};
  return f;
}
// Changes the description before Build, so offsets and sizes in the file follow the change.
// Patched, by contrast, overwrites 4 bytes of the finished file and leaves the rest as it was.
Bytes Eight(std::function<void(BmpFile&)> change) {
  BmpFile f = GoodEight();
  change(f);
  return f.Build();
}
// The offsets used with it are those of the 40-byte header: 10 pixel data offset, 14 header size,
// 18 width, 22 height, 46 colour count.
Bytes Patched(std::size_t at, std::uint32_t value) {
  Bytes b = GoodEight().Build();
  Put32(b, at, value);
  return b;
}
// The header fields still describe the whole 78 bytes. Cut(64), for example, leaves 10 of the
// palette's 16 bytes.
Bytes Cut(std::size_t size) {
  Bytes b = GoodEight().Build();
  b.resize(size);
  return b;
}

std::vector<BadCase> BadCases() {
  // The lambdas below capture this by value, because they are called after BadCases has returned.
  const std::size_t good = GoodEight().Build().size();  // 14 + 40 + 16 + 8 = 78
  return {
      {"Empty", [] { return Bytes{}; }, "the file has 0 bytes, fewer than the 14-byte file header"},
      {"ShorterThanFileHeader", [] { return Cut(13); }, "fewer than the 14-byte file header"},
      {"BadSignature",
       [] {
         Bytes b = GoodEight().Build();
         b[1] = 'X';
         return b;
       },
       "the signature is not \"BM\""},
      {"NoHeaderSize", [] { return Cut(16); }, "the file ends before the bitmap header"},
      {"TruncatedInfoHeader", [] { return Cut(40); }, "ends inside the 40-byte bitmap header"},
      {"TruncatedCoreHeader",
       [] {
         BmpFile f = GoodEight();
         f.header = 12;
         Bytes b = f.Build();
         // The core header would end at 26; at 20 the file stops right after the width.
         b.resize(20);
         return b;
       },
       "ends inside the 12-byte bitmap header"},
      {"UnknownHeaderSize", [] { return Patched(14, 64); },
       "bitmap header size 64 is not supported"},
      {"ZeroWidth", [] { return Patched(18, 0); }, "the width is 0"},
      {"NegativeWidth", [] { return Patched(18, static_cast<std::uint32_t>(-3)); },
       "the width is -3"},
      {"ZeroHeight", [] { return Patched(22, 0); }, "the height is 0"},
      {"MostNegativeHeight", [] { return Patched(22, 0x80000000u); },
       "the size 4 x 2147483648 is too large"},
      {"SideTooLarge", [] { return Patched(18, 16385); }, "the size 16385 x 2 is too large"},
      {"AreaTooLarge",
       [] {
         // 2^28 pixels, a count that a TBitmap may have when sized directly, but which the BMP
         // reader must refuse.
         Bytes b = Patched(18, 16384);
         Put32(b, 22, 16384);
         return b;
       },
       "the size 16384 x 16384 is too large"},
      {"AreaOverflowsThirtyTwoBits",
       [] {
         // 65536 x 65536 is 2^32, which is 0 in 32-bit arithmetic, so a check on a wrapped product
         // would let it through.
         Bytes b = Patched(18, 65536);
         Put32(b, 22, 65536);
         return b;
       },
       "the size 65536 x 65536 is too large"},
      {"TwoPlanes", [] { return Eight([](BmpFile& f) { f.planes = 2; }); },
       "2 colour planes (must be 1)"},
      {"TwoBitsPerPixel", [] { return Eight([](BmpFile& f) { f.bpp = 2; }); },
       "2 bits per pixel is not supported"},
      {"ZeroBitsPerPixel", [] { return Eight([](BmpFile& f) { f.bpp = 0; }); },
       "0 bits per pixel is not supported"},
      {"SixteenBitsInCoreHeader",
       [] {
         return Eight([](BmpFile& f) {
           f.header = 12;
           f.bpp = 16;
           f.palette.clear();
         });
       },
       "16 bits per pixel is not supported"},
      {"Rle8", [] { return Eight([](BmpFile& f) { f.compression = 1; }); },
       "RLE compression is not supported"},
      {"Rle4", [] { return Eight([](BmpFile& f) { f.compression = 2; }); },
       "RLE compression is not supported"},
      {"EmbeddedJpeg", [] { return Eight([](BmpFile& f) { f.compression = 4; }); },
       "compression method 4 is not supported"},
      {"MasksWithTwentyFourBits",
       [] {
         // No masks are given, so the palette's 16 bytes stand where they would be. The message
         // must name the depth, not missing masks.
         return Eight([](BmpFile& f) {
           f.bpp = 24;
           f.compression = 3;
         });
       },
       "24 bits per pixel with colour masks is not supported"},
      {"MasksMissing",
       [] {
         Bytes b = Eight([](BmpFile& f) {
           f.bpp = 16;
           f.compression = 3;
           f.palette.clear();
           f.pixels.clear();
         });
         // Lengthens the file here: without palette, masks and pixels it has 54 bytes, and 6 more
         // supply half of the 12 mask bytes.
         b.resize(60);
         return b;
       },
       "the file ends inside the colour masks"},
      {"MaskNotContiguous",
       [] {
         return Eight([](BmpFile& f) {
           f.bpp = 16;
           f.compression = 3;
           f.palette.clear();
           // 0xF00F has two runs of ones, bits 0 to 3 and 12 to 15, so it describes no single
           // channel value. The pixels are complete, 4 x 2 x 2 bytes, leaving the mask as the
           // thing to report.
           f.masks = {0xF00F, 0x07E0, 0x001F};
           f.pixels.assign(16, 0);
         });
       },
       "the red mask is not a contiguous run of bits"},
      {"MaskBeyondSixteenBits",
       [] {
         return Eight([](BmpFile& f) {
           f.bpp = 16;
           f.compression = 3;
           f.palette.clear();
           // The blue mask is one proper run, but at bits 16 to 20, which a 16-bit pixel does not
           // have.
           f.masks = {0xF800, 0x07E0, 0x1F0000};
           f.pixels.assign(16, 0);
         });
       },
       "the blue mask exceeds 16 bits per pixel"},
      {"PaletteTooLarge", [] { return Patched(46, 300); },
       "a palette of 300 colours is too large for 8 bits per pixel"},
      {"PaletteTruncated", [] { return Cut(54 + 10); }, "the palette of 4 colours is truncated"},
      {"PaletteBeyondFile", [] { return Patched(46, 200); },
       "the palette of 200 colours is truncated"},
      {"OffsetInsidePalette", [] { return Patched(10, 60); },
       "the pixel data offset 60 lies inside the headers or the palette"},
      {"OffsetPastEnd", [good] { return Patched(10, static_cast<std::uint32_t>(good + 1)); },
       "the pixel data offset 79 lies past the end of the file (78 bytes)"},
      {"OffsetFarPastEnd", [] { return Patched(10, 0xFFFFFFFFu); },
       "the pixel data offset 4294967295 lies past the end of the file (78 bytes)"},
      {"PixelsTruncated", [good] { return Cut(good - 1); },
       "the pixel data is truncated: 7 of 8 bytes"},
      {"HeightBeyondPixels", [] { return Patched(22, 3); },
       "the pixel data is truncated: 8 of 12 bytes"},
      {"IndexBeyondPalette", [] { return Eight([](BmpFile& f) { f.pixels[5] = 4; }); },
       "palette index 4 lies beyond the 4 colours of the palette"},
  };
}

class BmpBroken : public ::testing::TestWithParam<BadCase> {};

TEST_P(BmpBroken, RaisesInvalidGraphicSayingWhatIsWrong) {
  const BadCase& c = GetParam();
  const Bytes file = c.file();
  try {
    ui::DecodeBmp(file);
    // Reached when decoding succeeds. An exception of another type is not caught below and fails
    // the test too.
    FAIL() << "no exception";
  } catch (const rtl::EInvalidGraphic& e) {
    const std::string prefix = "Bitmap image is not valid: ";
    EXPECT_EQ(e.Message().substr(0, prefix.size()), prefix);
    EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BmpBroken, ::testing::ValuesIn(BadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpBroken, EveryTruncationOfValidFilesIsRefusedCleanly) {
  // These files have no row padding, so every proper prefix lacks needed bytes and must raise
  // EInvalidGraphic, never read past its end (checked under sanitizers).
  BmpFile core = GoodEight();
  // The file becomes 26 + 768 + 8 = 802 bytes, with 3-byte palette entries. Files with padded rows
  // would not do here, since the reader accepts a last row without its padding.
  core.header = 12;
  core.palette.resize(256, 0);
  core.colours_used = 0;
  BmpFile masks;
  masks.header = 108;
  // A row is 3 x 4 = 12 bytes, so the 24 bytes of pixels are exactly two rows. The masks lie
  // inside the 108-byte header.
  masks.bpp = 32;
  masks.compression = 3;
  masks.masks = {0xFF0000, 0xFF00, 0xFF};
  masks.pixels.assign(24, 0x55);
  for (const Bytes& full : {GoodEight().Build(), core.Build(), masks.Build()}) {
    for (std::size_t n = 0; n < full.size(); ++n) {
      Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
      EXPECT_THROW(ui::DecodeBmp(prefix), rtl::EInvalidGraphic) << "length " << n;
    }
    // Shows that the refusals above come from the missing bytes and not from some other fault in
    // the file.
    EXPECT_NO_THROW(ui::DecodeBmp(full));
  }
}

}  // namespace
