/*
 * Applies changes to pens, brushes and fonts: a setter returns early when the value is already
 * held, otherwise stores it and then runs OnChange, so a handler sees the new state. Assign copies
 * the attributes first and notifies once, even if nothing differs. Changes to a font's name,
 * height or style also take a new revision before the notification, so a handler comparing
 * revisions sees the new one. Point sizes become pixel heights through one process-wide
 * resolution.
 */
#include "ui/graphics/GraphicsObjects.h"

#include <atomic>
#include <cstdlib>

namespace ui {
namespace {

// Drawn from one count for all fonts, so that a revision names one name, height and style even
// when a font is copied: two fonts with the same revision describe the same face.
std::uint64_t NextFaceRevision() {
  // Numbers start at 1, leaving 0 to fonts not yet changed. Relaxed order is enough, as only
  // uniqueness matters.
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::atomic<int> font_pixels_per_inch{TFont::kPixelsPerInch};

}  // namespace

void TPen::Assign(const TPersistent* src) {
  if (auto* pen = dynamic_cast<const TPen*>(src)) {
    color_ = pen->color_;
    width_ = pen->width_;
    style_ = pen->style_;
    mode_ = pen->mode_;
    Changed();
    return;
  }
  // Reached for null or another class; the base decides what happens.
  TGraphicsObject::Assign(src);
}

void TPen::SetColor(TColor value) {
  if (color_ == value) return;
  color_ = value;
  Changed();
}
void TPen::SetWidth(int value) {
  // Clamped before the comparison, so 0 on a pen of width 1 is no change.
  if (value < 1) value = 1;
  if (width_ == value) return;
  width_ = value;
  Changed();
}
void TPen::SetStyle(TPenStyle value) {
  if (style_ == value) return;
  style_ = value;
  Changed();
}
void TPen::SetMode(TPenMode value) {
  if (mode_ == value) return;
  mode_ = value;
  Changed();
}

void TBrush::Assign(const TPersistent* src) {
  if (auto* brush = dynamic_cast<const TBrush*>(src)) {
    color_ = brush->color_;
    style_ = brush->style_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(src);
}

void TBrush::SetColor(TColor value) {
  if (color_ == value) return;
  color_ = value;
  Changed();
}
void TBrush::SetStyle(TBrushStyle value) {
  if (style_ == value) return;
  style_ = value;
  Changed();
}

void TFont::Assign(const TPersistent* src) {
  if (auto* font = dynamic_cast<const TFont*>(src)) {
    name_ = font->name_;
    height_ = font->height_;
    color_ = font->color_;
    charset_ = font->charset_;
    style_ = font->style_;
    // A fresh number rather than the source's, so it changes even when equal fonts are assigned.
    face_revision_ = NextFaceRevision();
    Changed();
    return;
  }
  TGraphicsObject::Assign(src);
}

void TFont::SetName(const std::string& value) {
  if (name_ == value || value.empty()) return;
  name_ = value;
  face_revision_ = NextFaceRevision();
  Changed();
}
void TFont::SetHeight(int value) {
  if (height_ == value) return;
  height_ = value;
  face_revision_ = NextFaceRevision();
  Changed();
}
int TFont::PixelsPerInch() {
  return font_pixels_per_inch.load(std::memory_order_relaxed);
}
void TFont::SetPixelsPerInch(int value) {
  font_pixels_per_inch.store(value > 0 ? value : kPixelsPerInch, std::memory_order_relaxed);
}
int TFont::Size() const {
  // Points from pixels, rounded half away from zero as the integer MulDiv does.
  const long long ppi = PixelsPerInch();
  // Widened before negating, so the lowest int cannot overflow. Height -11 at 96 gives n = 792,
  // then (792 + 48) / 96 = 8 points.
  long long n = -static_cast<long long>(height_) * 72;
  long long q = (std::llabs(n) + ppi / 2) / ppi;
  return static_cast<int>(n < 0 ? -q : q);
}
int TFont::HeightOfPoints(int points) {
  long long n = -static_cast<long long>(points) * PixelsPerInch();
  // Half of 72 is added to round: 8 points at 96 give (768 + 36) / 72 = 11, returned as -11.
  long long q = (std::llabs(n) + 36) / 72;
  return static_cast<int>(n < 0 ? -q : q);
}
void TFont::SetSize(int points) {
  SetHeight(HeightOfPoints(points));
}
void TFont::SetColor(TColor value) {
  if (color_ == value) return;
  color_ = value;
  Changed();
}
void TFont::SetCharset(TFontCharset value) {
  if (charset_ == value) return;
  charset_ = value;
  // No new revision, as the character set does not affect the face.
  Changed();
}
void TFont::SetStyle(TFontStyles value) {
  if (style_ == value) return;
  style_ = value;
  face_revision_ = NextFaceRevision();
  Changed();
}

}  // namespace ui
