// TSharedPixels: whoever holds the pixels keeps what they held when another holder writes, by
// every kind of paint; a sole holder writes in place; the file they were read from lasts until
// the first write; memory that cannot be had for the copy changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "FailingMemory.h"
#include "SurfaceAssert.h"
#include "rtl/Exceptions.h"
#include "ui/graphics/PaintRecorder.h"
#include "ui/graphics/SharedPixels.h"

namespace {

using surface_test::AreaIs;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// The file bytes default to none, so tests that don't ask about `File()` can leave them out.
ui::TSharedPixels Blue(int w, int h, std::vector<std::uint8_t> file = {}) {
  return ui::TSharedPixels(ui::TSurface(w, h, kBlue), std::move(file));
}

// Each paint writes a red pixel at (1, 1) of 4 × 3 pixels.
struct WriteCase {
  const char* name;
  // Takes the base `TRaster`, so a case reaches the shared pixels only through the general paint
  // interface.
  std::function<void(ui::TRaster&)> paint;
};

// The table is built once and run by each test below, so a paint added here is checked for
// copying, writing in place, dropping the file and failing memory alike.
const std::vector<WriteCase>& Writes() {
  static const std::vector<WriteCase> cases = {
      {"fill",
       [](ui::TRaster& r) {
         r.Fill({1, 1, 2, 2}, kRed, ui::pmCopy, ui::bsSolid);
       }},
      {"xor fill",
       [](ui::TRaster& r) {
         // The colour is chosen to turn blue into red: 0xFF0000 ^ 0x0000FF = 0xFF00FF, and
         // 0x0000FF ^ 0xFF00FF = 0xFF0000. It gives red only while the pixel is still blue; over
         // red it gives blue again.
         r.Fill({1, 1, 2, 2}, kRed ^ kBlue, ui::pmXor, ui::bsSolid);
       }},
      {"plot",
       [](ui::TRaster& r) {
         const ui::TPoint p[] = {{1, 1}};
         r.Plot(p, kRed, ui::pmCopy);
       }},
      {"copy",
       [](ui::TRaster& r) {
         static const auto red = std::make_shared<const ui::TSurface>(1, 1, kRed);
         // The offsets lead from target to source: pixel (1, 1) reads (1 - 1, 1 - 1) = (0, 0), the
         // only pixel of the source.
         r.Copy({1, 1, 2, 2}, red, -1, -1, false, 0);
       }},
      {"dots",
       [](ui::TRaster& r) {
         r.Dots({1, 1, 2, 2}, {1, 1},
                std::make_shared<const ui::TPixelSet>(std::vector<ui::TGlyphPixel>{{0, 0}}), kRed);
       }},
      {"replay",
       [](ui::TRaster& r) {
         ui::TSharedPixels none;
         ui::TPaintRecorder picture;
         picture.Start(1, 1, none);
         picture.Fill({0, 0, 1, 1}, kRed, ui::pmCopy, ui::bsSolid);
         // The picture is a single pixel at its own (0, 0), so it needs the same -1 offsets as the
         // copy to land at (1, 1).
         r.Replay(picture, {1, 1, 2, 2}, -1, -1);
       }},
  };
  return cases;
}

TEST(SharedPixels, AWriteLeavesTheOtherHoldersPixelsAsTheyWere) {
  for (const WriteCase& c : Writes()) {
    SCOPED_TRACE(c.name);
    ui::TSharedPixels mine = Blue(4, 3);
    const ui::TSharedPixels copy = mine;
    const std::shared_ptr<const ui::TSurface> held = mine.Shared();  // as a recording holds them
    c.paint(mine);
    EXPECT_EQ(mine.Surface().Pixel(1, 1), kRed);
    // The neighbour is outside the painted box, so its blue must have come over with the copy made
    // for the write.
    EXPECT_EQ(mine.Surface().Pixel(2, 1), kBlue);
    EXPECT_TRUE(AreaIs(copy.Surface(), {0, 0, 4, 3}, kBlue));
    EXPECT_TRUE(AreaIs(*held, {0, 0, 4, 3}, kBlue));
    // The same address shows that the writer moved to new pixels while the other holders stayed on
    // the old ones.
    EXPECT_EQ(&copy.Surface(), held.get());
  }
}

TEST(SharedPixels, ASoleHolderWritesInPlaceAndPixelsFromOthersAreNeverWritten) {
  ui::TSharedPixels mine = Blue(4, 3);
  const ui::TSurface* before = &mine.Surface();
  // The paints run one after another on the same pixels, so only the address is checked
  // afterwards, not the colours.
  for (const WriteCase& c : Writes()) c.paint(mine);
  EXPECT_EQ(&mine.Surface(), before);
  {
    const ui::TSharedPixels gone = mine;
    mine.Fill({0, 0, 1, 1}, kRed, ui::pmCopy, ui::bsSolid);  // copied: `gone` held them
  }
  const ui::TSurface* copied = &mine.Surface();
  // `gone` still held the old surface when the copy was made, so the two were alive together and
  // cannot share an address.
  EXPECT_NE(copied, before);
  mine.Fill({3, 2, 4, 3}, kRed, ui::pmCopy, ui::bsSolid);
  EXPECT_EQ(&mine.Surface(), copied) << "alone again after the copy";

  const auto theirs = std::make_shared<const ui::TSurface>(4, 3, kBlue);
  ui::TSharedPixels taken(theirs);
  taken.Fill({0, 0, 4, 3}, kRed, ui::pmCopy, ui::bsSolid);
  EXPECT_TRUE(AreaIs(*theirs, {0, 0, 4, 3}, kBlue));
  EXPECT_TRUE(AreaIs(taken.Surface(), {0, 0, 4, 3}, kRed));
}

TEST(SharedPixels, TheFileLastsUntilTheFirstWriteOrResize) {
  const std::vector<std::uint8_t> file = {'B', 'M', 1, 2, 3};
  for (const WriteCase& c : Writes()) {
    SCOPED_TRACE(c.name);
    ui::TSharedPixels pixels = Blue(4, 3, file);
    const ui::TSharedPixels copy = pixels;
    EXPECT_EQ(pixels.Read(1, 1), kBlue) << "a read is no write";
    ASSERT_EQ(std::vector<std::uint8_t>(pixels.File().begin(), pixels.File().end()), file);
    c.paint(pixels);
    EXPECT_TRUE(pixels.File().empty());
    EXPECT_EQ(copy.File().size(), file.size()) << "the copy's pixels are still the file's";
  }
  ui::TSharedPixels resized = Blue(4, 3, file);
  resized.Resize(6, 2);
  EXPECT_TRUE(resized.File().empty());
  // Going from 4 × 3 to 6 × 2 keeps the columns 0 to 3 of the first two rows, drops the third row
  // and adds columns 4 and 5 in white.
  EXPECT_TRUE(AreaIs(resized.Surface(), {0, 0, 4, 2}, kBlue));
  EXPECT_TRUE(AreaIs(resized.Surface(), {4, 0, 6, 2}, kWhite));
}

TEST(SharedPixels, NoMemoryForTheCopyChangesNothing) {
  const std::vector<std::uint8_t> file = {'B', 'M'};
  ui::TSharedPixels pixels = Blue(4, 3, file);
  // This second holder is what makes each paint need memory; without it the writes would go in
  // place and nothing would be thrown.
  const ui::TSharedPixels copy = pixels;
  const ui::TSurface* before = &pixels.Surface();
  {
    // Refuses pixel memory only within this block, so the fill at the end can make its copy.
    test_support::FailingPixelMemory memory;
    for (const WriteCase& c : Writes()) EXPECT_THROW(c.paint(pixels), rtl::EOutOfMemory) << c.name;
    EXPECT_THROW(pixels.Resize(8, 8), rtl::EOutOfMemory);
  }
  EXPECT_EQ(&pixels.Surface(), before);
  EXPECT_EQ(pixels.File().size(), file.size());
  EXPECT_TRUE(AreaIs(pixels.Surface(), {0, 0, 4, 3}, kBlue));
  // The failed attempts must leave the holder usable: the same kind of write now succeeds, and
  // still spares the other holder.
  pixels.Fill({0, 0, 1, 1}, kRed, ui::pmCopy, ui::bsSolid);
  EXPECT_EQ(pixels.Surface().Pixel(0, 0), kRed);
  EXPECT_EQ(copy.Surface().Pixel(0, 0), kBlue);
}

}  // namespace
