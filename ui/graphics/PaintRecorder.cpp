#include "ui/graphics/PaintRecorder.h"

#include <algorithm>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "rtl/Assert.h"
#include "rtl/Exceptions.h"

namespace ui {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

bool Meets(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// `r` moved by (-dx, -dy), then cut to `box`; in 64 bits, as the offsets may be large.
TRect MovedInto(const TRect& r, std::int64_t dx, std::int64_t dy, const TRect& box) {
  const std::int64_t l = std::max<std::int64_t>(r.Left - dx, box.Left);
  const std::int64_t t = std::max<std::int64_t>(r.Top - dy, box.Top);
  const std::int64_t rt = std::min<std::int64_t>(r.Right - dx, box.Right);
  const std::int64_t b = std::min<std::int64_t>(r.Bottom - dy, box.Bottom);
  if (l >= rt || t >= b) return TRect{};
  return TRect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(rt), static_cast<int>(b)};
}

}  // namespace

TPaintRecorder::Store TPaintRecorder::NewStore(std::size_t room) {
  void* memory = ::operator new(room * sizeof(Paint), std::nothrow);
  if (memory == nullptr) throw rtl::EOutOfMemory();
  return Store(static_cast<Paint*>(memory));
}

TPaintRecorder::TPaintRecorder(const TPaintRecorder& other)
    : into_(other.into_),
      recording_(other.recording_),
      width_(other.width_),
      height_(other.height_),
      white_count_(other.white_count_),
      kept_(other.kept_) {
  std::copy(other.white_.at, other.white_.at + other.white_count_, white_.at);
  if (other.count_ > kInPlace) {
    heap_ = NewStore(other.count_);
    paints_ = heap_.get();
    room_ = other.count_;
  }
  std::copy(other.paints_, other.paints_ + other.count_, paints_);
  count_ = other.count_;
}

TPaintRecorder::~TPaintRecorder() = default;

void TPaintRecorder::Start(int width, int height, TSharedPixels& into) {
  into_ = &into;
  recording_ = true;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // All of it white, and nothing painted.
  white_count_ = width_ > 0 && height_ > 0 ? 1 : 0;
  white_.at[0] = TRect{0, 0, width_, height_};
  count_ = 0;
  kept_.Clear();
}

void TPaintRecorder::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // A smaller picture cuts what it holds; what a larger one gains is white.
  const TRect kept{0, 0, std::min(width, width_), std::min(height, height_)};
  int count = 0;
  TRect white[kMaxWhite + 2];
  for (int i = 0; i < white_count_; ++i)
    if (TRect r = Intersect(white_.at[i], kept); !r.IsEmpty()) white[count++] = r;
  if (width > kept.Right && height > 0) white[count++] = TRect{kept.Right, 0, width, height};
  if (height > kept.Bottom && kept.Right > 0)
    white[count++] = TRect{0, kept.Bottom, kept.Right, height};
  if (count > kMaxWhite) {
    // Too many pieces: all of it is painted white first again, under the paints.
    white_count_ = 1;
    white_.at[0] = TRect{0, 0, width, height};
  } else {
    std::copy(white, white + count, white_.at);
    white_count_ = count;
  }
  std::size_t kept_count = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    Paint p = paints_[i];
    p.box = Intersect(p.box, TRect{0, 0, width, height});
    if (!p.box.IsEmpty()) paints_[kept_count++] = p;
  }
  count_ = kept_count;
  width_ = width;
  height_ = height;
}

void TPaintRecorder::Append(const TRect& box, TPoint at, std::uint32_t pixel, Kind kind,
                            const void* what) {
  VANTREL_ASSERT(count_ < room_);  // HasRoom made room: this cannot fail
  // Written field by field into its slot: a paint made on the stack and copied in whole would be
  // read back before its pieces reached the cache, and wait for them.
  Paint& p = paints_[count_++];
  p.box = box;
  p.at = at;
  p.pixel = pixel;
  p.kind = kind;
  p.what = what;
}

bool TPaintRecorder::Grow() {
  if (count_ >= kMaxPaints) return false;
  // Beyond the room in place, about one paint per column (a graph's bars, edges and background
  // tiles), then four times as much: memory not yet written costs nothing, and growing copies.
  const std::size_t room = std::min(
      heap_ != nullptr ? room_ * 4
                       : std::max<std::size_t>(static_cast<std::size_t>(width_) + 64, 4 * kInPlace),
      kMaxPaints);
  Store heap = NewStore(room);
  std::copy(paints_, paints_ + count_, heap.get());
  heap_ = std::move(heap);
  paints_ = heap_.get();
  room_ = room;
  return true;
}

const std::shared_ptr<const void>* TPaintRecorder::Owners::Find(const void* what) const {
  const std::size_t in_place = std::min(count, kInPlace);
  for (std::size_t i = 0; i < in_place; ++i)
    if (first[i].get() == what) return &first[i];
  for (const auto& k : more)
    if (k.get() == what) return &k;
  return nullptr;
}

void TPaintRecorder::Owners::Add(const std::shared_ptr<const void>& owner) {
  if (count < kInPlace) {
    first[count++] = owner;
    return;
  }
  try {
    more.push_back(owner);
  } catch (const std::bad_alloc&) {
    throw rtl::EOutOfMemory();
  }
  ++count;
}

TPaintRecorder::Owners::Owners(const Owners& other) : first(other.first), count(other.count) {
  try {
    more = other.more;
  } catch (const std::bad_alloc&) {
    throw rtl::EOutOfMemory();
  }
}

void TPaintRecorder::Owners::Clear() {
  for (std::size_t i = 0; i < std::min(count, kInPlace); ++i) first[i].reset();
  more.clear();
  count = 0;
}

template <typename T>
void TPaintRecorder::Keep(const std::shared_ptr<const T>& owner) {
  if (owner.use_count() == 0) return;  // lives as long as the process: nothing to keep
  if (kept_.Find(owner.get()) == nullptr) kept_.Add(owner);
}

bool TPaintRecorder::Opaque(const TRect& box) {
  if (!HasRoom()) return false;
  if (Whole(box)) {
    // Over everything painted before.
    count_ = 0;
    white_count_ = 0;
    return true;
  }
  if (white_count_ == 0 || box.Width() * box.Height() < kSmallCut) return true;
  WhiteList next;
  int count = 0;
  for (int i = 0; i < white_count_; ++i) {
    const TRect w = white_.at[i];
    if (!Meets(w, box)) {
      if (count == kMaxWhite) return true;
      next.at[count++] = w;
      continue;
    }
    // What remains of w around the box: the bands above and below, then left and right of it.
    const int top = std::max(w.Top, box.Top), bottom = std::min(w.Bottom, box.Bottom);
    const TRect parts[4] = {TRect{w.Left, w.Top, w.Right, top},
                            TRect{w.Left, bottom, w.Right, w.Bottom},
                            TRect{w.Left, top, std::max(w.Left, box.Left), bottom},
                            TRect{std::min(w.Right, box.Right), top, w.Right, bottom}};
    for (const TRect& r : parts) {
      if (r.IsEmpty()) continue;
      if (count == kMaxWhite) return true;  // too many pieces: the white stays as it was
      next.at[count++] = r;
    }
  }
  white_ = next;
  white_count_ = count;
  return true;
}

void TPaintRecorder::FillSlow(const TRect& box, std::uint32_t pixel, TPenMode mode,
                              TBrushStyle style) {
  if (style == bsClear || mode == pmNop) return;
  if (!Recording() || style != bsSolid || mode != pmCopy || !Opaque(box)) {
    Finished().Fill(box, pixel, mode, style);
    return;
  }
  VANTREL_ASSERT(Inside(box));
  Append(box, TPoint{}, pixel, Kind::kFill, nullptr);
}

void TPaintRecorder::Plot(std::span<const TPoint> points, std::uint32_t pixel, TPenMode mode) {
  Finished().Plot(points, pixel, mode);
}

void TPaintRecorder::Copy(const TRect& box, const std::shared_ptr<const TSurface>& source, int dx,
                          int dy, bool keyed, std::uint32_t key) {
  if (!Recording() || !HasRoom()) {
    Finished().Copy(box, source, dx, dy, keyed, key);
    return;
  }
  VANTREL_ASSERT(Inside(box));
  // Kept first: a paint never names what is not kept, and when keeping fails nothing painted
  // before has been cut yet.
  Keep(source);
  if (!keyed) Opaque(box);  // there is room, so it cuts the white and what the copy covers
  Append(box, TPoint{dx, dy}, key, keyed ? Kind::kCopyKeyed : Kind::kCopy, source.get());
}

void TPaintRecorder::Dots(const TRect& box, TPoint corner,
                          const std::shared_ptr<const TPixelSet>& set, std::uint32_t pixel) {
  if (!Recording() || !HasRoom()) {
    Finished().Dots(box, corner, set, pixel);
    return;
  }
  VANTREL_ASSERT(Inside(box));
  Keep(set);
  Append(box, corner, pixel, Kind::kDots, set.get());
}

std::uint32_t TPaintRecorder::Read(int x, int y) {
  return Finished().Read(x, y);
}

void TPaintRecorder::Replay(const TPaintRecorder& picture, const TRect& box, int dx, int dy) {
  if (&picture == this) {
    // Replayed from a copy, as the replay adds to the recording.
    const TPaintRecorder copy(picture);
    copy.PaintInto<TRaster>(*this, box, dx, dy);
    return;
  }
  picture.PaintInto<TRaster>(*this, box, dx, dy);
}

void TPaintRecorder::ReplayInto(TSurfaceRaster& target, const TRect& box, int dx, int dy) const {
  PaintInto(target, box, dx, dy);
}

template <typename Target>
void TPaintRecorder::PaintInto(Target& target, const TRect& box, int dx, int dy) const {
  for (int i = 0; i < white_count_; ++i)
    if (const TRect r = MovedInto(white_.at[i], dx, dy, box); !r.IsEmpty())
      target.Fill(r, kWhite, pmCopy, bsSolid);
  // The whole picture lands inside the box (as a graph's does): every paint lands whole.
  const bool whole = std::int64_t{box.Left} + dx == 0 && std::int64_t{box.Top} + dy == 0 &&
                     box.Width() == width_ && box.Height() == height_;
  auto placed = [&](const Paint& p) {
    return whole ? TRect{p.box.Left - dx, p.box.Top - dy, p.box.Right - dx, p.box.Bottom - dy}
                 : MovedInto(p.box, dx, dy, box);
  };
  // The source's offset from the target: (x, y) there takes (x + dx, y + dy) here, which took
  // the source's (x + dx + at.X, y + dy + at.Y). Both fit: the box lies in both.
  auto offset = [&](const Paint& p) {
    return TPoint{static_cast<int>(std::int64_t{dx} + p.at.X),
                  static_cast<int>(std::int64_t{dy} + p.at.Y)};
  };
  const std::span<const Paint> paints = Paints();
  for (std::size_t i = 0; i < paints.size(); ++i) {
    const Paint& p = paints[i];
    const TRect r = placed(p);
    if (r.IsEmpty()) continue;
    switch (p.kind) {
      case Kind::kFill:
        if constexpr (std::is_same_v<Target, TSurfaceRaster>)
          target.PaintSolid(r, p.pixel);
        else
          target.Fill(r, p.pixel, pmCopy, bsSolid);
        break;
      case Kind::kCopy:
      case Kind::kCopyKeyed: {
        const auto* source = static_cast<const TSurface*>(p.what);
        const TPoint at = offset(p);
        const bool keyed = p.kind == Kind::kCopyKeyed;
        if constexpr (std::is_same_v<Target, TSurfaceRaster>) {
          if (keyed || source == target.Surface()) {
            target.CopyFrom(r, *source, at.X, at.Y, keyed, p.pixel);  // nothing there keeps it
            break;
          }
          // With the copies that follow it over the same rows (a row of tiles): one band.
          TSurfaceRaster::TBandCopy band[TSurfaceRaster::kMaxBand];  // set as far as it is used
          band[0] = {r.Left, r.Right, source, at.X, at.Y};
          std::size_t count = 1;
          for (; i + 1 < paints.size() && count < TSurfaceRaster::kMaxBand; ++i, ++count) {
            const Paint& next = paints[i + 1];
            const TRect nr = placed(next);
            if (next.kind != Kind::kCopy || next.what == target.Surface() || nr.Top != r.Top ||
                nr.Bottom != r.Bottom || nr.IsEmpty())
              break;
            const TPoint next_at = offset(next);
            band[count] = {nr.Left, nr.Right, static_cast<const TSurface*>(next.what), next_at.X,
                           next_at.Y};
          }
          target.CopyBand(r.Top, r.Bottom, std::span(band, count));
        } else {
          target.Copy(r, Shared(source), at.X, at.Y, keyed, p.pixel);
        }
        break;
      }
      case Kind::kDots: {
        // The corner lies within a set's reach of the box, so it fits 32 bits.
        const auto* set = static_cast<const TPixelSet*>(p.what);
        const TPoint corner{static_cast<int>(std::int64_t{p.at.X} - dx),
                            static_cast<int>(std::int64_t{p.at.Y} - dy)};
        if constexpr (std::is_same_v<Target, TSurfaceRaster>)
          target.DotsOf(r, corner, *set, p.pixel);
        else
          target.Dots(r, corner, Shared(set), p.pixel);
        break;
      }
    }
  }
}

template <typename T>
std::shared_ptr<const T> TPaintRecorder::Shared(const T* what) const {
  if (const auto* owner = kept_.Find(what)) return std::shared_ptr<const T>(*owner, what);
  return std::shared_ptr<const T>(std::shared_ptr<const T>(), what);
}

void TPaintRecorder::Finish() {
  if (!Recording()) return;
  TSharedPixels picture(TSurface(width_, height_, kWhite));  // raises with nothing changed
  // The white is written already: only the paints are left.
  white_count_ = 0;
  if (width_ > 0 && height_ > 0) {
    TSurfaceRaster onto(picture.Writable());
    PaintInto(onto, TRect{0, 0, width_, height_}, 0, 0);
  }
  *into_ = std::move(picture);
  Drop();
}

void TPaintRecorder::Drop() {
  recording_ = false;
  count_ = 0;
  kept_.Clear();
  white_count_ = 0;
}

TRaster& TPaintRecorder::Finished() {
  VANTREL_ASSERT(into_ != nullptr);
  Finish();
  return *into_;
}

}  // namespace ui
