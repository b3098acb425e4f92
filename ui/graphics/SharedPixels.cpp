#include "ui/graphics/SharedPixels.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "rtl/Exceptions.h"

namespace ui {
namespace {

// The one surface without pixels, held by every TSharedPixels that has none: no allocation, and
// no owner to count.
const std::shared_ptr<const TSurface>& NoPixels() {
  static const TSurface none;
  static const std::shared_ptr<const TSurface> shared(std::shared_ptr<const TSurface>(), &none);
  return shared;
}

// A surface of its own; memory that cannot be had is reported as ours.
std::shared_ptr<TSurface> Made(TSurface&& pixels) {
  try {
    return std::make_shared<TSurface>(std::move(pixels));
  } catch (const std::bad_alloc&) {
    throw rtl::EOutOfMemory();
  }
}

}  // namespace

TSharedPixels::TSharedPixels() noexcept : shared_(NoPixels()) {}

TSharedPixels::TSharedPixels(TSurface&& pixels, std::vector<std::uint8_t> file)
    : file_(std::move(file)) {
  std::shared_ptr<TSurface> made = Made(std::move(pixels));
  own_ = made.get();
  shared_ = std::move(made);
}

TSharedPixels::TSharedPixels(std::shared_ptr<const TSurface> pixels) noexcept
    : shared_(std::move(pixels)) {}

TSharedPixels::TSharedPixels(TSharedPixels&& other) noexcept
    : shared_(std::exchange(other.shared_, NoPixels())),
      own_(std::exchange(other.own_, nullptr)),
      file_(std::move(other.file_)) {}

TSharedPixels& TSharedPixels::operator=(TSharedPixels&& other) noexcept {
  TSharedPixels moved(std::move(other));
  std::swap(shared_, moved.shared_);
  std::swap(own_, moved.own_);
  std::swap(file_, moved.file_);
  return *this;
}

TSharedPixels::~TSharedPixels() = default;

void TSharedPixels::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  TSurface resized(width, height);
  const int keep_w = std::min(width, Width());
  const int keep_h = std::min(height, Height());
  // A new width of 0 keeps nothing, and its rows are no memory to copy into.
  for (int row = 0; keep_w > 0 && row < keep_h; ++row)
    std::memcpy(resized.Row(row), shared_->Row(row), static_cast<std::size_t>(keep_w) * 4);
  *this = TSharedPixels(std::move(resized));
}

TSurface& TSharedPixels::Writable() {
  if (own_ == nullptr || shared_.use_count() > 1) *this = TSharedPixels(TSurface(*shared_));
  if (!file_.empty()) file_ = {};
  return *own_;
}

void TSharedPixels::Fill(const TRect& box, std::uint32_t pixel, TPenMode mode, TBrushStyle style) {
  TSurfaceRaster(Writable()).Fill(box, pixel, mode, style);
}

void TSharedPixels::Plot(std::span<const TPoint> points, std::uint32_t pixel, TPenMode mode) {
  TSurfaceRaster(Writable()).Plot(points, pixel, mode);
}

void TSharedPixels::Copy(const TRect& box, const std::shared_ptr<const TSurface>& source, int dx,
                         int dy, bool keyed, std::uint32_t key) {
  // A source that is these pixels themselves is read as they were: from the copy made for the
  // write, or through the surface's own copy of overlapping pixels.
  TSurfaceRaster(Writable()).CopyFrom(box, *source, dx, dy, keyed, key);
}

void TSharedPixels::Dots(const TRect& box, TPoint corner,
                         const std::shared_ptr<const TPixelSet>& set, std::uint32_t pixel) {
  TSurfaceRaster(Writable()).DotsOf(box, corner, *set, pixel);
}

void TSharedPixels::Replay(const TPaintRecorder& picture, const TRect& box, int dx, int dy) {
  TSurfaceRaster onto(Writable());
  onto.Replay(picture, box, dx, dy);
}

}  // namespace ui
