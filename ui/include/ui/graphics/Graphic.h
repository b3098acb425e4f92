// TGraphic: a picture that knows its natural size, draws itself on a canvas and reads and
// writes its own data (a bitmap reads and writes BMP files).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/core/Object.h"
#include "ui/graphics/Types.h"

namespace ui {

class TCanvas;

class TGraphic : public TPersistent {
 public:
  std::string_view ClassName() const override { return "TGraphic"; }

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Nothing to draw (no pixels).
  virtual bool Empty() const = 0;
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);

  // The graphic's own data, as a file of its format holds it. Bad data raises
  // rtl::EInvalidGraphic and leaves the graphic as it was.
  virtual void LoadFromData(std::span<const std::uint8_t> data) = 0;
  virtual std::vector<std::uint8_t> SaveToData() const = 0;

  // Told after the graphic's contents or size change.
  TNotifyEvent OnChange;

 protected:
  friend class TCanvas;
  // Draws at its natural size with the top-left corner at (x, y) of the canvas, whose target is
  // already set; returns the touched area in surface coordinates (empty when nothing was drawn).
  virtual TRect DrawOn(TCanvas& canvas, int x, int y) const = 0;
  void Changed() {
    if (OnChange) OnChange(this);
  }

 private:
  bool transparent_ = false;
};

}  // namespace ui
