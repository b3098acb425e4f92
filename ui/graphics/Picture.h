#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "ui/core/Object.h"
#include "ui/graphics/Graphic.h"

namespace ui {

/// A holder of at most one graphic of any registered class, with a change event; it
/// reads and writes the picture data block that forms store for a Picture property.
class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;
  std::string_view ClassName() const override { return "TPicture"; }

  /// The held graphic, or null. Changing it through its own operations raises OnChange.
  TGraphic* Graphic() const { return graphic_.get(); }
  /// Replaces the held graphic by a copy of `graphic` (of the same class), or removes it for
  /// null; then raises OnChange. When the copy fails the picture keeps its graphic.
  void SetGraphic(const TGraphic* graphic);
  /// The graphic's natural width; 0 without a graphic.
  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  /// The graphic's natural height; 0 without a graphic.
  int Height() const { return graphic_ ? graphic_->Height() : 0; }

  /// A TPicture or a TGraphic is copied, nil empties the picture; any other source is asked to
  /// assign itself and otherwise raises EConvertError "Cannot assign a X to a TPicture", leaving
  /// the picture as it was.
  void Assign(const TPersistent* src) override;

  /// The data block: the graphic's class name as a short string (a length byte and the
  /// characters), then the graphic's own block (TGraphic::ReadData). A class name of length 0
  /// stands for no graphic. Bad blocks and unknown class names raise rtl::EInvalidGraphic and
  /// leave the picture as it was.
  void ReadData(std::span<const std::uint8_t> block);
  /// The data block ReadData reads back.
  std::vector<std::uint8_t> WriteData() const;

  /// Raised after the graphic was replaced, removed or changed.
  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* dest) const override;

 private:
  void Adopt(std::unique_ptr<TGraphic> graphic);
  void Changed() {
    if (OnChange) OnChange(this);
  }
  std::unique_ptr<TGraphic> graphic_;
};

}  // namespace ui
