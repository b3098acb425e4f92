// TPicture: copies on every way in, change notification, refused sources, and its data block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SurfaceAssert.h"
#include "rtl/Exceptions.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Bmp.h"
#include "ui/graphics/GraphicsObjects.h"
#include "ui/graphics/Picture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Within the small sizes used here every pixel gets its own value, so swapped rows or columns show
// up in a comparison: (1, 0) is 0x010203, (0, 1) is 0x000300 and (3, 2) is 0x030C09. Pixel (0, 0)
// is black.
ui::TSurface Pattern(int w, int h) {
  ui::TSurface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.Row(y)[x] = static_cast<std::uint32_t>(x * 0x010203 + y * 0x300);
  return s;
}

// The handler captures this, so a Counted must stay where it was built. It counts each
// notification and checks that the sender is the picture itself, not the graphic inside it.
struct Counted {
  ui::TPicture picture;
  int changes = 0;
  Counted() {
    picture.OnChange = [this](ui::TObject* sender) {
      EXPECT_EQ(sender, &picture);
      ++changes;
    };
  }
  // Needs a held graphic, so tests check Graphic() for null first. A graphic of another class
  // makes the reference cast throw std::bad_cast.
  ui::TBitmap& Bitmap() const { return dynamic_cast<ui::TBitmap&>(*picture.Graphic()); }
};

// The demonstration's kind of file: 100 x 100, 8 bits, core header, 256 greys.
Bytes GreyCoreBmp() {
  // File header, core header, 256 palette entries of three bytes, then 100 rows of 100 bytes:
  // 10794 in all. 100 is a multiple of four, so the rows need no padding.
  Bytes f(14 + 12 + 768 + 10000, 0);
  // Stores the low n bytes of v, lowest first, as BMP fields require: put(10, 794, 4) writes 0x1A,
  // 0x03, 0, 0.
  auto put = [&](std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put(2, static_cast<std::uint32_t>(f.size()), 4);
  // The pixels start after the headers and the palette: 14 + 12 + 768 = 794.
  put(10, 794, 4);
  put(14, 12, 4);
  put(18, 100, 2);
  put(20, 100, 2);
  put(22, 1, 2);
  put(24, 8, 2);
  for (int i = 0; i < 256; ++i)
    f[26 + 3 * i] = f[27 + 3 * i] = f[28 + 3 * i] = static_cast<std::uint8_t>(i);
  // Values run from 165 to 255. The first two are 165 (0xA5) and 172 (0xAC), which the reading
  // test looks for at the bottom left.
  for (int i = 0; i < 10000; ++i) f[794 + i] = static_cast<std::uint8_t>(165 + (i * 7) % 91);
  return f;
}

// Builds a block by hand, independently of WriteData: one length byte, the name, the file's size
// in four bytes with the lowest first, then the file. The name can have at most 255 characters.
// With "TBitmap" the count sits at offset 8 and the file starts at 12.
Bytes Block(const std::string& name, const Bytes& file) {
  Bytes b(1 + name.size() + 4 + file.size());
  b[0] = static_cast<std::uint8_t>(name.size());
  std::copy(name.begin(), name.end(), b.begin() + 1);
  const auto n = static_cast<std::uint32_t>(file.size());
  for (std::size_t i = 0; i < 4; ++i)
    b[1 + name.size() + i] = static_cast<std::uint8_t>(n >> (8 * i));
  std::copy(file.begin(), file.end(), b.begin() + static_cast<std::ptrdiff_t>(5 + name.size()));
  return b;
}

TEST(Picture, IsEmptyAtFirst) {
  ui::TPicture p;
  EXPECT_EQ(p.Graphic(), nullptr);
  EXPECT_EQ(p.Width(), 0);
  EXPECT_EQ(p.Height(), 0);
}

TEST(Picture, EveryWayInCopiesAndTellsOnChange) {
  ui::TBitmap source;
  source.SetPixels(Pattern(4, 3));
  ui::TPicture other;
  other.SetGraphic(&source);

  const std::vector<std::pair<const char*, std::function<void(ui::TPicture&)>>> ways{
      {"SetGraphic", [&](ui::TPicture& p) { p.SetGraphic(&source); }},
      {"Assign a graphic", [&](ui::TPicture& p) { p.Assign(&source); }},
      {"Assign a picture", [&](ui::TPicture& p) { p.Assign(&other); }},
  };
  for (const auto& [name, way] : ways) {
    // A fresh picture for each way, so a count of 1 means exactly one notification for that way.
    Counted c;
    way(c.picture);
    EXPECT_EQ(c.changes, 1) << name;
    ASSERT_NE(c.picture.Graphic(), nullptr) << name;
    EXPECT_NE(c.picture.Graphic(), &source) << name;
    EXPECT_NE(c.picture.Graphic(), other.Graphic()) << name;
    EXPECT_EQ(c.picture.Width(), 4) << name;
    EXPECT_EQ(c.picture.Height(), 3) << name;
    EXPECT_TRUE(surface_test::SameSurface(c.Bitmap().Surface(), source.Surface())) << name;
  }
  // The copies are deep: changing the source afterwards changes none of them.
  Counted c;
  c.picture.Assign(&source);
  // The pattern left this pixel black, so red is a visible change if the picture shared the
  // source's pixels.
  source.Canvas().SetPixels(0, 0, ui::clRed);
  EXPECT_NE(c.Bitmap().Surface().Pixel(0, 0), 0xFF0000u);
  // Still the one from Assign: drawing on the source must not notify the picture that copied it.
  EXPECT_EQ(c.changes, 1);
}

TEST(Picture, NilEmptiesAndAPictureWithoutGraphicCopiesEmptiness) {
  ui::TBitmap source;
  source.SetSize(2, 2);
  Counted c;
  c.picture.Assign(&source);
  c.picture.Assign(nullptr);
  EXPECT_EQ(c.picture.Graphic(), nullptr);
  // One for taking the graphic and one for dropping it.
  EXPECT_EQ(c.changes, 2);
  c.picture.Assign(&source);
  ui::TPicture empty;
  c.picture.Assign(&empty);
  EXPECT_EQ(c.picture.Graphic(), nullptr);
  EXPECT_EQ(c.changes, 4);
}

TEST(Picture, ChangesOfTheHeldGraphicAreTold) {
  Counted c;
  ui::TBitmap source;
  source.SetSize(3, 3);
  c.picture.SetGraphic(&source);
  auto* held = dynamic_cast<ui::TBitmap*>(c.picture.Graphic());
  ASSERT_NE(held, nullptr);
  held->Canvas().SetPixels(1, 1, ui::clBlue);
  held->SetWidth(5);
  // One each for SetGraphic, the pixel drawn and the new width.
  EXPECT_EQ(c.changes, 3);
  // The replaced graphic no longer reaches the picture.
  c.picture.SetGraphic(&source);
  EXPECT_EQ(c.changes, 4);
}

TEST(Picture, RefusedSourceRaisesAndLeavesThePicture) {
  ui::TBitmap source;
  source.SetPixels(Pattern(2, 2));
  Counted c;
  c.picture.Assign(&source);
  // Kept to compare by address, so that even replacing the graphic with an equal copy would be
  // noticed.
  const ui::TGraphic* before = c.picture.Graphic();
  ui::TBrush brush;
  try {
    c.picture.Assign(&brush);
    FAIL() << "no exception";
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TBrush to a TPicture");
  }
  EXPECT_EQ(c.picture.Graphic(), before);
  EXPECT_EQ(c.changes, 1);
}

TEST(Picture, AGraphicCanTakeAPicturesGraphic) {
  ui::TBitmap source, target;
  source.SetPixels(Pattern(3, 2));
  ui::TPicture p;
  p.Assign(&source);
  // The opposite direction: the bitmap is handed a picture and has to take the graphic out of it.
  target.Assign(&p);
  EXPECT_TRUE(surface_test::SameSurface(target.Surface(), source.Surface()));
}

TEST(PictureData, ReadsTheDemonstrationsBlockAndWritesItBack) {
  const Bytes file = GreyCoreBmp();
  ASSERT_EQ(file.size(), 10794u);
  const Bytes block = Block("TBitmap", file);
  ASSERT_EQ(block.size(), 10806u);
  Counted c;
  c.picture.ReadData(block);
  EXPECT_EQ(c.changes, 1);
  ASSERT_NE(c.picture.Graphic(), nullptr);
  EXPECT_EQ(c.picture.Graphic()->ClassName(), "TBitmap");
  EXPECT_EQ(c.picture.Width(), 100);
  // Bottom-up rows: the file's first pixel byte is the bottom-left pixel.
  EXPECT_EQ(c.Bitmap().Surface().Pixel(0, 99), 0xA5A5A5u);
  EXPECT_EQ(c.Bitmap().Surface().Pixel(1, 99), 0xACACACu);

  // Written back: the same class name, a 24-bit file, the same pixels once read again.
  const Bytes written = c.picture.WriteData();
  // Guards the eight-byte slice below: a length byte, seven letters and a four-byte count make 12
  // at least.
  ASSERT_GE(written.size(), 12u);
  // The hex escape ends at the T, which is no hex digit; a name starting with A to F would be
  // swallowed into it.
  EXPECT_EQ(std::string(written.begin(), written.begin() + 8), "\x07TBitmap");
  ui::TPicture again;
  again.ReadData(written);
  EXPECT_TRUE(surface_test::SameSurface(dynamic_cast<ui::TBitmap&>(*again.Graphic()).Surface(),
                                        c.Bitmap().Surface()));
}

TEST(PictureData, NoGraphicAndEmptyBitmapRoundTrip) {
  ui::TPicture p;
  // Bytes{0} is one zero byte, not an empty vector: a name length of 0 stands for no graphic, with
  // nothing after it.
  EXPECT_EQ(p.WriteData(), Bytes{0});
  ui::TBitmap source;
  source.SetPixels(Pattern(2, 2));
  p.Assign(&source);
  p.ReadData(Bytes{0});
  EXPECT_EQ(p.Graphic(), nullptr);

  ui::TBitmap empty;
  p.Assign(&empty);
  const Bytes block = p.WriteData();
  // An empty bitmap still writes its class name, with a count of 0, so reading it back gives an
  // empty bitmap and not a picture without a graphic.
  EXPECT_EQ(block, (Bytes{7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 0, 0, 0, 0}));
  ui::TPicture back;
  back.ReadData(block);
  ASSERT_NE(back.Graphic(), nullptr);
  EXPECT_TRUE(back.Graphic()->Empty());
}

TEST(PictureData, BadBlocksRaiseAndLeaveThePicture) {
  // The file takes 54 header bytes and two rows of 6 bytes padded to 8, 70 in all; with the 12
  // bytes before it the block has 82. The messages below quote these numbers.
  const Bytes good = Block("TBitmap", ui::EncodeBmp(Pattern(2, 2)));
  // Overwrites only the byte count, at offsets 8 to 11, and leaves the file as it was.
  auto with_count = [&](std::uint32_t n) {
    Bytes b = good;
    for (int i = 0; i < 4; ++i) b[8 + i] = static_cast<std::uint8_t>(n >> (8 * i));
    return b;
  };
  Bytes broken_file = good;
  broken_file[12] = 'X';  // the BMP signature
  const std::vector<std::tuple<const char*, Bytes, std::string>> cases{
      {"empty", Bytes{}, "Picture data is empty"},
      {"name cut", Bytes{7, 'T', 'B', 'i'}, "ends inside the graphic's class name"},
      {"unknown class", Block("TMetafile", {1, 2, 3}), "unknown graphic class 'TMetafile'"},
      {"no count", Bytes{7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 1, 0}, "no byte count"},
      {"count too large", with_count(static_cast<std::uint32_t>(good.size())),
       "announces 82 bytes but holds 70"},
      {"count too small", with_count(10), "announces 10 bytes but holds 70"},
      {"bad file", broken_file, "Bitmap image is not valid: the signature is not \"BM\""},
      {"bytes after no graphic", Bytes{0, 1}, "without a graphic holds further bytes"},
  };
  for (const auto& [name, block, message] : cases) {
    Counted c;
    // 5 x 5, unlike the 2 x 2 file in the blocks, so a block taken over in part would change the
    // width.
    ui::TBitmap source;
    source.SetPixels(Pattern(5, 5));
    c.picture.Assign(&source);
    const ui::TGraphic* before = c.picture.Graphic();
    try {
      c.picture.ReadData(block);
      // Unlike FAIL, this does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << name << ": no exception";
    } catch (const rtl::EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find(message), std::string::npos) << name << ": " << e.Message();
    }
    EXPECT_EQ(c.picture.Graphic(), before) << name;
    EXPECT_EQ(c.picture.Width(), 5) << name;
    EXPECT_EQ(c.changes, 1) << name;
  }
}

// A graphic class of a program's own, made known through the registry.
class TDot : public ui::TGraphic {
 public:
  std::string_view ClassName() const override { return "TDot"; }
  int Width() const override { return 1; }
  int Height() const override { return 1; }
  bool Empty() const override { return false; }
  // The first byte is the whole state; further bytes are ignored and no data gives 0.
  void LoadFromData(std::span<const std::uint8_t> data) override {
    colour = data.empty() ? 0 : data[0];
  }
  std::vector<std::uint8_t> SaveToData() const override { return {colour}; }
  // Copies from another TDot and leaves any other source, null included, to the base class.
  void Assign(const ui::TPersistent* src) override {
    if (auto* d = dynamic_cast<const TDot*>(src)) {
      colour = d->colour;
      return;
    }
    TGraphic::Assign(src);
  }
  std::uint8_t colour = 0;

 protected:
  void DrawOn(ui::TRaster&, const ui::TRect&, int, int) const override {}
};

TEST(PictureData, RegisteredClassesAreFoundByNameInAnyCase) {
  // Has to come before ReadData, which finds the class by the name in the block.
  ui::RegisterGraphicClass(
      "TDot", []() -> std::unique_ptr<ui::TGraphic> { return std::make_unique<TDot>(); });
  ui::TPicture p;
  p.ReadData(Bytes{4, 't', 'd', 'o', 't', 1, 0, 0, 0, 42});
  auto* dot = dynamic_cast<TDot*>(p.Graphic());
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->colour, 42);
  // The name is written as the class spells it, not in the lower case it was read in.
  EXPECT_EQ(p.WriteData(), (Bytes{4, 'T', 'D', 'o', 't', 1, 0, 0, 0, 42}));
  // Copies of registered classes without their own Clone go through the registry.
  ui::TPicture copy;
  copy.Assign(&p);
  EXPECT_EQ(dynamic_cast<TDot&>(*copy.Graphic()).colour, 42);
  // Case-insensitive for the built-in class as well.
  EXPECT_NE(ui::CreateGraphic("tbitmap"), nullptr);
  // An unregistered name gives null here, while ReadData turns an unknown class into
  // EInvalidGraphic.
  EXPECT_EQ(ui::CreateGraphic("TIcon"), nullptr);
}

}  // namespace
