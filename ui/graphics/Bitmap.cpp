#include "ui/graphics/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "rtl/Exceptions.h"
#include "ui/graphics/Bmp.h"

namespace ui {
namespace {

// Paints `box` of `target` from `source`, target (x, y) taking source (x + dx, y + dy). Opaque:
// from a source that defers, its list is painted straight into the target. Transparent: the
// pixels of the source's bottom-left colour are left out.
void PaintFrom(const TSurface& source, TSurface& target, const TRect& box, int dx, int dy,
               bool transparent) {
  if (!transparent) {
    target.Cover(box);  // every pixel of the box is replaced
    source.ComposeInto(target, box, dx, dy);
    return;
  }
  target.Prepare(box);
  const std::uint32_t key = source.Pixel(0, source.Height() - 1);
  const auto count = static_cast<std::size_t>(box.Right - box.Left);
  const auto in_stride = static_cast<std::size_t>(source.Stride());
  const auto out_stride = static_cast<std::size_t>(target.Stride());
  const std::uint32_t* in = source.Data() + static_cast<std::size_t>(box.Top + dy) * in_stride +
                            static_cast<std::size_t>(box.Left + dx);
  std::uint32_t* out = target.RawRow(box.Top) + box.Left;
  for (int row = box.Top; row < box.Bottom; ++row, in += in_stride, out += out_stride)
    for (std::size_t i = 0; i < count; ++i)
      if (in[i] != key) out[i] = in[i];
}

}  // namespace

TBitmapCanvas::TBitmapCanvas(TBitmap& bitmap) : bitmap_(bitmap) {
  SetOwner(&bitmap_);
}

void TBitmapCanvas::RequireTarget() {
  SetWholeTarget(bitmap_.pixels_);
}

void TBitmapCanvas::Changed(const TRect& touched) {
  if (!touched.IsEmpty()) bitmap_.Modified();
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == Width() && height == Height()) return;
  if (!BitmapSizeAllowed(width, height))
    throw rtl::EInvalidGraphic("Bitmap size " + std::to_string(width) + " x " +
                               std::to_string(height) + " is too large");
  const int keep_w = std::min(width, Width());
  const int keep_h = std::min(height, Height());
  if (keep_w > 0 && keep_h > 0) {  // rows of width 0 have no storage to copy from
    TSurface resized(width, height);
    resized.Cover(TRect{0, 0, keep_w, keep_h});
    for (int row = 0; row < keep_h; ++row)
      std::memcpy(resized.RawRow(row), pixels_.Row(row), static_cast<std::size_t>(keep_w) * 4);
    pixels_ = std::move(resized);
  } else {
    pixels_.Resize(width, height);  // nothing to keep: all white, as a new bitmap is made
  }
  Modified();
}

void TBitmap::SetPixels(const TSurface& pixels) {
  if (!BitmapSizeAllowed(pixels.Width(), pixels.Height()))
    throw rtl::EInvalidGraphic("Bitmap size " + std::to_string(pixels.Width()) + " x " +
                               std::to_string(pixels.Height()) + " is too large");
  pixels_ = pixels;
  Modified();
}

void TBitmap::Assign(const TPersistent* src) {
  if (src == nullptr) {
    pixels_ = TSurface();
    SetTransparent(false);
    Modified();
    return;
  }
  if (const auto* other = dynamic_cast<const TBitmap*>(src)) {
    if (other == this) return;
    pixels_ = other->pixels_;
    loaded_file_ = other->loaded_file_;
    SetTransparent(other->Transparent());
    Changed();
    return;
  }
  TGraphic::Assign(src);
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(this);
  return copy;
}

void TBitmap::LoadFromData(std::span<const std::uint8_t> data) {
  // Decoded into a new surface first, so that bad data leaves this bitmap untouched.
  TSurface decoded = data.empty() ? TSurface() : DecodeBmp(data);
  pixels_ = std::move(decoded);
  loaded_file_.assign(data.begin(), data.end());
  Changed();
}

std::vector<std::uint8_t> TBitmap::SaveToData() const {
  if (Empty()) return {};
  if (!loaded_file_.empty()) return loaded_file_;
  return EncodeBmp(pixels_);
}

TRect TBitmap::DrawOn(TCanvas& canvas, int x, int y) const {
  TSurface* target = canvas.TargetSurface();
  if (target == nullptr || Empty()) return {};
  // Everything in 64 bits: a position near the 32-bit limits plus the size must not wrap.
  const TPoint origin = canvas.Origin();
  const TRect clip = canvas.ClipRect();
  const std::int64_t sx = std::int64_t{origin.X} + x, sy = std::int64_t{origin.Y} + y;
  std::int64_t left = std::max<std::int64_t>({sx, std::int64_t{origin.X} + clip.Left, 0});
  std::int64_t top = std::max<std::int64_t>({sy, std::int64_t{origin.Y} + clip.Top, 0});
  std::int64_t right =
      std::min<std::int64_t>({sx + Width(), std::int64_t{origin.X} + clip.Right, target->Width()});
  std::int64_t bottom = std::min<std::int64_t>(
      {sy + Height(), std::int64_t{origin.Y} + clip.Bottom, target->Height()});
  if (right <= left || bottom <= top) return {};

  const TRect box{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                  static_cast<int>(bottom)};
  const int dx = static_cast<int>(-sx), dy = static_cast<int>(-sy);  // target to bitmap
  if (target == &pixels_) {
    // Drawn onto its own canvas, source and target overlap: copy from a snapshot.
    const TSurface snapshot(pixels_);
    PaintFrom(snapshot, *target, box, dx, dy, Transparent());
  } else if (Transparent() || !target->DeferCopy(box, pixels_, dx, dy)) {
    // Onto a surface that defers its paints, the opaque copy is one more paint.
    PaintFrom(pixels_, *target, box, dx, dy, Transparent());
  }
  return box;
}

}  // namespace ui
