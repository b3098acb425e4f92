// A graphic control's canvas: the parent's surface translated to the control and clipped to it
// (and to the repainted area during a repaint); what it draws outside a repaint is reported.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "rtl/Exceptions.h"
#include "ui/controls/GraphicControl.h"
#include "ui/graphics/Surface.h"

namespace {

class Parent : public ui::TWinControl {
 public:
  Parent() : TWinControl(nullptr) { SetBounds(0, 0, 20, 12); }
  void SurfaceChanged(const ui::TRect& area) override { changed.push_back(area); }
  std::vector<ui::TRect> changed;
};

struct ControlCanvasTest : ::testing::Test {
  ControlCanvasTest() {
    control.SetParent(&parent);
    control.SetBounds(6, 3, 5, 4);
    parent.Surface().Resize(20, 12, 0xFFFFFF);
  }
  ~ControlCanvasTest() override { control.SetParent(nullptr); }
  // The parent's surface, '#' where the canvas drew black.
  std::string Picture() const {
    std::string out;
    auto& s = const_cast<Parent&>(parent).Surface();
    for (int y = 0; y < s.Height(); ++y) {
      for (int x = 0; x < s.Width(); ++x) out += s.Pixel(x, y) == 0 ? '#' : '.';
      out += '\n';
    }
    return out;
  }
  Parent parent;
  ui::TGraphicControl control{nullptr};
};

TEST_F(ControlCanvasTest, TranslatedToTheControlAndClippedToIt) {
  ui::TCanvas& c = control.Canvas();
  c.Brush().SetColor(ui::clBlack);
  c.FillRect(ui::Rect(-100, -100, 2, 1));  // top-left corner
  c.MoveTo(4, -50);
  c.LineTo(4, 50);  // the control's right column
  c.MoveTo(std::numeric_limits<int>::min(), 3);
  c.LineTo(std::numeric_limits<int>::max(), 3);  // the bottom row
  EXPECT_EQ(c.Pixels(0, 0), ui::clBlack);
  EXPECT_EQ(c.Pixels(5, 0), -1);
  EXPECT_EQ(c.Pixels(-1, 0), -1);
  EXPECT_EQ(Picture(),
            "....................\n"
            "....................\n"
            "....................\n"
            "......##..#.........\n"
            "..........#.........\n"
            "..........#.........\n"
            "......#####.........\n"
            "....................\n"
            "....................\n"
            "....................\n"
            "....................\n"
            "....................\n");
  // Drawn outside a repaint: each operation reports its area in the parent's coordinates.
  ASSERT_EQ(parent.changed.size(), 3u);
  EXPECT_EQ(parent.changed[0], ui::Rect(6, 3, 8, 4));
  EXPECT_EQ(parent.changed[1], ui::Rect(10, 3, 11, 7));
  EXPECT_EQ(parent.changed[2], ui::Rect(6, 6, 11, 7));
}

TEST_F(ControlCanvasTest, ControlPartlyOutsideTheParent) {
  control.SetBounds(17, 10, 8, 8);
  ui::TCanvas& c = control.Canvas();
  c.Brush().SetColor(ui::clBlack);
  c.Rectangle(0, 0, 8, 8);
  int black = 0;
  for (char ch : Picture()) black += ch == '#';
  EXPECT_EQ(black, 3 * 2);
  EXPECT_EQ(parent.changed.back(), ui::Rect(17, 10, 20, 12));
}

TEST_F(ControlCanvasTest, WithoutAParentTheCanvasRaises) {
  ui::TGraphicControl orphan(nullptr);
  orphan.SetName("Orphan");
  EXPECT_THROW(orphan.Canvas().FillRect(ui::Rect(0, 0, 1, 1)), rtl::EInvalidOperation);
  EXPECT_THROW(orphan.Canvas().TextWidth("x"), rtl::EInvalidOperation);
}

}  // namespace
