#include "ui/graphics/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "rtl/Exceptions.h"
#include "ui/graphics/Bmp.h"

namespace ui {
namespace {

// A surface of its own for a bitmap; memory that cannot be had is reported as ours.
template <typename... Args>
std::shared_ptr<TSurface> NewSurface(Args&&... args) {
  try {
    return std::make_shared<TSurface>(std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    throw rtl::EOutOfMemory();
  }
}

}  // namespace

void TBitmapCanvas::RequirePixels() {
  TSurfaceRaster& pixels = bitmap_.Pixels();
  SetTarget(&pixels, TPoint{}, TRect{0, 0, pixels.Width(), pixels.Height()}, bitmap_.Listened());
}

void TBitmapCanvas::Changed(const TRect& touched) {
  if (!touched.IsEmpty()) bitmap_.Modified();
}

TBitmap::TBitmap() : pixels_(NewSurface()) {}

TBitmap::~TBitmap() = default;

TSurface& TBitmap::Own() {
  if (pixels_.use_count() > 1) pixels_ = NewSurface(*pixels_);
  // Every surface a bitmap holds was made writable, and now it alone holds this one.
  return const_cast<TSurface&>(*pixels_);
}

TSurfaceRaster& TBitmap::Pixels() {
  raster_.SetSurface(&Own());
  return raster_;
}

void TBitmap::Adopt(std::shared_ptr<const TSurface> pixels) noexcept {
  recorder_.Drop();
  pixels_ = std::move(pixels);
  loaded_file_.clear();
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == Width() && height == Height()) return;
  TSurface::CheckSize(width, height);
  if (recorder_.Recording()) {
    recorder_.SetSize(width, height);
  } else if (pixels_->Width() == 0 || pixels_->Height() == 0) {
    // Nothing to keep: a new picture, white, recorded until its pixels are needed, into pixels
    // of its own.
    if (pixels_.use_count() > 1) pixels_ = NewSurface();
    recorder_.Start(width, height, Own());
  } else {
    std::shared_ptr<TSurface> resized = NewSurface(width, height);
    const int keep_w = std::min(width, pixels_->Width());
    const int keep_h = std::min(height, pixels_->Height());
    // A new width of 0 keeps nothing, and its rows are no memory to copy into.
    for (int row = 0; keep_w > 0 && row < keep_h; ++row)
      std::memcpy(resized->Row(row), pixels_->Row(row), static_cast<std::size_t>(keep_w) * 4);
    pixels_ = std::move(resized);
  }
  Modified();
}

const TSurface& TBitmap::Surface() {
  recorder_.Finish();
  return *pixels_;
}

std::shared_ptr<const TSurface> TBitmap::Snapshot() const {
  if (!recorder_.Recording()) return pixels_;
  std::shared_ptr<TSurface> picture = NewSurface(recorder_.Width(), recorder_.Height());
  if (!Empty()) {
    TSurfaceRaster onto(*picture);
    recorder_.ReplayInto(onto, TRect{0, 0, Width(), Height()}, 0, 0);
  }
  return picture;
}

void TBitmap::SetPixels(const TSurface& pixels) {
  Adopt(NewSurface(pixels));
  Changed();
}

void TBitmap::Assign(const TPersistent* src) {
  if (src == nullptr) {
    Adopt(NewSurface());
    SetTransparent(false);
    Changed();
    return;
  }
  if (const auto* other = dynamic_cast<const TBitmap*>(src)) {
    if (other == this) return;
    // Written by the other side only through a copy: sharing them is safe.
    std::shared_ptr<const TSurface> pixels = other->Snapshot();
    std::vector<std::uint8_t> file = other->loaded_file_;
    Adopt(std::move(pixels));
    loaded_file_ = std::move(file);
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
  // Everything is made first, so that bad data or a failed allocation leave the bitmap as it was.
  std::shared_ptr<const TSurface> decoded =
      data.empty() ? NewSurface() : NewSurface(DecodeBmp(data));
  std::vector<std::uint8_t> file;
  try {
    file.assign(data.begin(), data.end());
  } catch (const std::bad_alloc&) {
    throw rtl::EOutOfMemory();
  }
  Adopt(std::move(decoded));
  loaded_file_ = std::move(file);
  Changed();
}

std::vector<std::uint8_t> TBitmap::SaveToData() const {
  if (Empty()) return {};
  if (!loaded_file_.empty()) return loaded_file_;
  return EncodeBmp(*Snapshot());
}

void TBitmap::DrawOn(TRaster& target, const TRect& box, int dx, int dy) const {
  if (recorder_.Recording() && !Transparent()) {
    if (&target == &recorder_) {
      // Drawn onto its own canvas: replayed from a copy, as the replay adds to the recording.
      const TPaintRecorder copy(recorder_);
      copy.ReplayInto(target, box, dx, dy);
    } else {
      recorder_.ReplayInto(target, box, dx, dy);
    }
    return;
  }
  // Its own pixels passed as they are, without a count of their own for the call.
  const std::shared_ptr<const TSurface> picture = recorder_.Recording() ? Snapshot() : nullptr;
  const std::shared_ptr<const TSurface>& pixels = picture != nullptr ? picture : pixels_;
  const std::uint32_t key = Transparent() ? pixels->Pixel(0, pixels->Height() - 1) : 0;
  target.Copy(box, pixels, dx, dy, Transparent(), key);
}

}  // namespace ui
