/*
 * Keeps a bitmap's picture either as shared pixels or, after Compose, as a recording of what is
 * drawn on it. Whatever replaces the whole picture goes through Adopt, which ends a recording, and
 * then tells listeners with Changed. Surface turns a recording into pixels for good, while
 * Snapshot replays it into separate pixels and leaves the recording running. The canvas picks its
 * target anew whenever an operation asks for it, so drawing follows the current state.
 */
#include "ui/graphics/Bitmap.h"

#include <algorithm>
#include <new>
#include <utility>

#include "rtl/Exceptions.h"
#include "ui/graphics/Bmp.h"

namespace ui {

void TBitmapCanvas::RequireTarget() {
  const bool listened = static_cast<bool>(bitmap_.OnChange);
  if (recording_.Recording())
    SetTarget(&recording_, TPoint{}, TRect{0, 0, recording_.Width(), recording_.Height()},
              listened);
  else
    SetTarget(&pixels_, TPoint{}, TRect{0, 0, pixels_.Width(), pixels_.Height()}, listened);
}

void TBitmapCanvas::Changed(const TRect& touched) {
  // Drawing that was clipped away entirely arrives here as an empty box and stays silent.
  if (!touched.IsEmpty() && bitmap_.OnChange) bitmap_.OnChange(&bitmap_);
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() = default;

void TBitmap::Adopt(TSharedPixels&& pixels) noexcept {
  recording_.Drop();
  pixels_ = std::move(pixels);
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Compared after clamping, so SetSize(-5, 0) on a 0 × 0 bitmap returns here without a
  // notification.
  if (width == Width() && height == Height()) return;
  TSurface::CheckSize(width, height);
  if (Composing())
    recording_.SetSize(width, height);
  else
    pixels_.Resize(width, height);
  Changed();
}

void TBitmap::Compose(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  TSurface::CheckSize(width, height);
  // The size check comes first, so a refused size leaves the old picture. Adopt must precede
  // Start, because it drops whatever recording is running.
  Adopt(TSharedPixels());
  recording_.Start(width, height, pixels_);
  Changed();
}

const TSurface& TBitmap::Surface() {
  recording_.Finish();
  return pixels_.Surface();
}

std::shared_ptr<const TSurface> TBitmap::Snapshot() const {
  if (!Composing()) return pixels_.Shared();
  std::shared_ptr<TSurface> picture;
  try {
    picture = std::make_shared<TSurface>(Width(), Height());
  } catch (const std::bad_alloc&) {
    throw rtl::EOutOfMemory();
  }
  if (!Empty()) {
    TSurfaceRaster onto(*picture);
    recording_.ReplayInto(onto, TRect{0, 0, Width(), Height()}, 0, 0);
  }
  return picture;
}

void TBitmap::SetPixels(const TSurface& pixels) {
  // The copy is complete before Adopt releases the old pixels, so `pixels` may even be this
  // bitmap's own surface.
  Adopt(TSharedPixels(TSurface(pixels)));
  Changed();
}

void TBitmap::Assign(const TPersistent* src) {
  if (src == nullptr) {
    Adopt(TSharedPixels());
    SetTransparent(false);
    Changed();
    return;
  }
  if (const auto* other = dynamic_cast<const TBitmap*>(src)) {
    // Going on would flatten a composing bitmap into pixels through its own Snapshot.
    if (other == this) return;
    // Written by either side only through a copy: sharing them is safe.
    TSharedPixels pixels =
        other->Composing() ? TSharedPixels(other->Snapshot()) : TSharedPixels(other->pixels_);
    Adopt(std::move(pixels));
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
  TSurface decoded = data.empty() ? TSurface() : DecodeBmp(data);
  std::vector<std::uint8_t> file;
  try {
    file.assign(data.begin(), data.end());
  } catch (const std::bad_alloc&) {
    throw rtl::EOutOfMemory();
  }
  // Adopt is noexcept, so nothing can fail once the old picture starts to go.
  Adopt(TSharedPixels(std::move(decoded), std::move(file)));
  Changed();
}

std::vector<std::uint8_t> TBitmap::SaveToData() const {
  if (Empty()) return {};
  if (!Composing() && !pixels_.File().empty())
    return std::vector<std::uint8_t>(pixels_.File().begin(), pixels_.File().end());
  return EncodeBmp(*Snapshot());
}

void TBitmap::DrawOn(TRaster& target, const TRect& box, int dx, int dy) const {
  // A transparent composition cannot be replayed directly, since its key colour has to be read
  // from finished pixels.
  if (Composing() && !Transparent()) {
    target.Replay(recording_, box, dx, dy);
    return;
  }
  // Its own pixels passed as they are, without a count of their own for the call.
  const std::shared_ptr<const TSurface> picture = Composing() ? Snapshot() : nullptr;
  const std::shared_ptr<const TSurface>& pixels = picture != nullptr ? picture : pixels_.Shared();
  // The key is the bottom-left pixel: for a height of 4, Pixel(0, 3). This needs a bitmap that is
  // not empty, which TCanvas::Draw checks before calling.
  const std::uint32_t key = Transparent() ? pixels->Pixel(0, pixels->Height() - 1) : 0;
  target.Copy(box, pixels, dx, dy, Transparent(), key);
}

}  // namespace ui
