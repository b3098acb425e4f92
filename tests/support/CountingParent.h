// A parent window for control tests: a surface of a given size that counts repaint requests.
#pragma once

#include "ui/controls/Control.h"
#include "ui/graphics/Color.h"

namespace surface_test {

class CountingParent : public ui::TWinControl {
 public:
  CountingParent(int width, int height) : ui::TWinControl(nullptr) {
    SetBounds(0, 0, width, height);
  }
  void InvalidateRect(const ui::TRect& area) override {
    ++requests;
    ui::TWinControl::InvalidateRect(area);
  }
  // The pixel the parent erases repainted areas with.
  std::uint32_t Background() const { return ui::ColorToPixel(Color()); }
  int requests = 0;
};

}  // namespace surface_test
