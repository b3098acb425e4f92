#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "ui/core/Object.h"
#include "ui/graphics/Types.h"

namespace ui {

class TCanvas;
class TRaster;

/// A picture that knows its natural size, draws itself on a canvas and reads and
/// writes its own data (a bitmap reads and writes BMP files).
class TGraphic : public TPersistent {
 public:
  std::string_view ClassName() const override { return "TGraphic"; }

  /// The natural width in pixels.
  virtual int Width() const = 0;
  /// The natural height in pixels.
  virtual int Height() const = 0;
  /// Nothing to draw (no pixels).
  virtual bool Empty() const = 0;
  /// Whether drawing leaves the pixels of the transparent colour as they were (the graphic
  /// class says which colour that is).
  bool Transparent() const { return transparent_; }
  /// Tells OnChange when the value changes.
  void SetTransparent(bool value);

  /// The graphic's own data, as a file of its format holds it. Bad data raises
  /// rtl::EInvalidGraphic and leaves the graphic as it was.
  virtual void LoadFromData(std::span<const std::uint8_t> data) = 0;
  /// The data LoadFromData reads back.
  virtual std::vector<std::uint8_t> SaveToData() const = 0;

  /// The graphic's part of a picture's data block: a 32-bit little-endian byte count, then
  /// exactly that many bytes of SaveToData. ReadData takes the whole rest of the block and
  /// raises EInvalidGraphic when the count does not match it.
  virtual void ReadData(std::span<const std::uint8_t> block);
  /// The block ReadData reads back.
  virtual std::vector<std::uint8_t> WriteData() const;

  /// A new graphic of the same class with a copy of this one's contents. The default creates
  /// the class through the graphic registry and assigns this graphic to it.
  virtual std::unique_ptr<TGraphic> Clone() const;

  /// Told after the graphic's contents or size change.
  TNotifyEvent OnChange;

 protected:
  friend class TCanvas;
  /// Paints the graphic into `box` of `target`, which the canvas has cut to its clip and to the
  /// graphic's own area (not empty): target (x, y) takes the graphic's (x + dx, y + dy).
  virtual void DrawOn(TRaster& target, const TRect& box, int dx, int dy) const = 0;
  /// Runs OnChange; each change of the contents or size calls it.
  void Changed() {
    if (OnChange) OnChange(this);
  }

 private:
  bool transparent_ = false;
};

/// Makes a new, empty graphic of one class.
using TGraphicFactory = std::unique_ptr<TGraphic> (*)();
/// Adds a graphic class that picture data may name, by class name (compared without regard to
/// case); a name registered again takes the new factory. TBitmap is always known.
void RegisterGraphicClass(std::string_view class_name, TGraphicFactory factory);
/// A new, empty graphic of that class, or null for a name nobody registered.
std::unique_ptr<TGraphic> CreateGraphic(std::string_view class_name);

}  // namespace ui
