// Containers inside containers: each has a surface of its own, which its parent's repaint
// paints and copies into place; a repaint marked or a drawing made inside the innermost one
// reaches the outermost surface, where a window shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls/Control.h"
#include "ui/controls/PaintBox.h"
#include "ui/graphics/Color.h"

namespace {

// The outermost container, which records each reported area so that a test can compare the list.
class Outer : public ui::TWinControl {
 public:
  Outer() : TWinControl(nullptr) { SetBounds(0, 0, 16, 9); }
  void SurfaceChanged(const ui::TRect& area) override { changed.push_back(area); }
  std::vector<ui::TRect> changed;
};

struct NestedContainers : ::testing::Test {
  NestedContainers() {
    outer.SetColor(ui::clWhite);
    // Each position is relative to the parent, so in outer coordinates middle starts at (2, 1),
    // inner at (5, 2) and box at (6, 3).
    middle.SetParent(&outer);
    middle.SetColor(ui::clSilver);
    middle.SetBounds(2, 1, 12, 7);
    inner.SetParent(&middle);
    inner.SetColor(ui::clBlue);
    inner.SetBounds(3, 1, 7, 5);
    box.SetParent(&inner);
    box.SetBounds(1, 1, 3, 2);
    box.OnPaint = [this](ui::TObject*) {
      ++paints;
      box.Canvas().Brush().SetColor(ui::clRed);
      box.Canvas().FillRect(ui::Rect(0, 0, 3, 2));
    };
  }
  ~NestedContainers() override {
    // Unlinks the children, innermost first, while all four controls still exist; the members are
    // destroyed only after this body.
    box.SetParent(nullptr);
    inner.SetParent(nullptr);
    middle.SetParent(nullptr);
  }
  // The outer surface: '.' white, 's' silver, 'b' blue, 'r' red, '#' black.
  std::string Picture() {
    std::string out;
    const ui::TSurface& s = outer.Surface();
    for (int y = 0; y < s.Height(); ++y) {
      for (int x = 0; x < s.Width(); ++x) {
        const std::uint32_t p = s.Pixel(x, y);
        // The surface holds pixel values, not colours, hence the conversion; '?' makes an
        // unexpected pixel show up in the comparison.
        out += p == ui::ColorToPixel(ui::clWhite)    ? '.'
               : p == ui::ColorToPixel(ui::clSilver) ? 's'
               : p == ui::ColorToPixel(ui::clBlue)   ? 'b'
               : p == ui::ColorToPixel(ui::clRed)    ? 'r'
               : p == 0                              ? '#'
                                                     : '?';
      }
      out += '\n';
    }
    return out;
  }

  Outer outer;
  ui::TWinControl middle{nullptr};
  ui::TWinControl inner{nullptr};
  ui::TPaintBox box{nullptr};
  int paints = 0;
};

// Each row takes 17 characters, 16 pixels and a newline, which the index arithmetic of the last
// test relies on.
constexpr char kPainted[] =
    "................\n"
    "..ssssssssssss..\n"
    "..sssbbbbbbbss..\n"
    "..sssbrrrbbbss..\n"
    "..sssbrrrbbbss..\n"
    "..sssbbbbbbbss..\n"
    "..sssbbbbbbbss..\n"
    "..ssssssssssss..\n"
    "................\n";

TEST_F(NestedContainers, TheOuterRepaintPaintsEachLevelInPlace) {
  outer.Update();
  EXPECT_EQ(Picture(), kPainted);
  EXPECT_EQ(paints, 1);
  // A part only: the box's right column and what lies under it, nothing else repainted.
  outer.Surface().Resize(16, 9, ui::ColorToPixel(ui::clWhite));
  // The surface has just been reset to white, so whatever this call leaves alone shows as '.'.
  // Column 8 is the box's last and column 9 is inner's blue; OnPaint still fills the whole box,
  // and clipping keeps the rest out.
  outer.PaintArea(ui::Rect(8, 3, 10, 5));
  EXPECT_EQ(Picture(),
            "................\n"
            "................\n"
            "................\n"
            "........rb......\n"
            "........rb......\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n");
  EXPECT_EQ(paints, 2);
}

TEST_F(NestedContainers, AnInnerInvalidateIsRepaintedByTheOuterUpdate) {
  outer.Update();
  // Wipes the first painting, so the picture below shows only what the second Update paints.
  outer.Surface().Resize(16, 9, ui::ColorToPixel(ui::clWhite));
  box.Invalidate();
  // The left edge is 2 + 3 + 1 = 6 and the top 1 + 1 + 1 = 3; the box's size of 3 by 2 gives the
  // other corner, (9, 5).
  EXPECT_EQ(outer.Update(), ui::Rect(6, 3, 9, 5)) << "the box, in outer coordinates";
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(Picture(),
            "................\n"
            "................\n"
            "................\n"
            "......rrr.......\n"
            "......rrr.......\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n");
  inner.SetVisible(false);
  box.Invalidate();
  // This is inner's full 7 by 5 area from (5, 2). The box lies within it, so its own Invalidate
  // cannot enlarge the result.
  EXPECT_EQ(outer.Update(), ui::Rect(5, 2, 12, 7)) << "hiding the inner container marked it";
}

TEST_F(NestedContainers, ADrawingAtOnceReachesTheOuterSurfaceAndIsReported) {
  outer.Update();
  // No Update follows this drawing, so the outer surface must receive it from FillRect itself.
  box.Canvas().Brush().SetColor(ui::clBlack);
  box.Canvas().FillRect(ui::Rect(1, 0, 2, 2));
  // Column 1 of the box is outer column 6 + 1 = 7. Exactly one entry is expected: the earlier
  // Update reports nothing here, and passing through two containers does not repeat the report.
  EXPECT_EQ(outer.changed, (std::vector<ui::TRect>{ui::Rect(7, 3, 8, 5)}));
  std::string expected = kPainted;
  expected[3 * 17 + 7] = '#';
  expected[4 * 17 + 7] = '#';
  EXPECT_EQ(Picture(), expected);
}

}  // namespace
