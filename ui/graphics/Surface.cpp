#include "ui/graphics/Surface.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace ui {
namespace {

constexpr std::size_t kSpareLists = 4;
constexpr std::size_t kFirstPaints = 128;  // a graph of a hundred bars needs no growing

// A thread's own T, or null once the thread's objects are gone: they go before any static
// object does, so a surface released later (one held by a static form, say) finds none.
template <typename T>
struct ThreadOwned {
  ~ThreadOwned() { gone = true; }  // before `value` goes
  T value;
  static inline thread_local bool gone = false;  // trivial, so readable to the very end
};

template <typename T>
T* ThreadOwn() {
  if (ThreadOwned<T>::gone) return nullptr;
  thread_local ThreadOwned<T> owned;
  return &owned.value;
}

// Spare paint lists, one store per thread: a surface is mostly made and dropped on the thread
// that draws. (A template only because the list type is private to TSurface.)
template <typename List>
std::vector<List>* SpareLists() {
  return ThreadOwn<std::vector<List>>();
}

// Released pixel blocks, kept for the next surface of the same size: a graph makes and drops an
// off-screen bitmap of its own size on every drawing, and a large block fresh from the system
// costs a page fault per 4 KiB on first touch. Bounded, so that a burst of odd sizes keeps
// little memory; guarded, as surfaces may be dropped on any thread.
class BlockPool {
 public:
  std::uint32_t* Take(std::size_t pixels) {
    {
      std::lock_guard lock(mutex_);
      for (int i = count_ - 1; i >= 0; --i)
        if (blocks_[i].pixels == pixels) {
          std::uint32_t* p = blocks_[i].data;
          bytes_ -= pixels * 4;
          blocks_[i] = blocks_[--count_];
          return p;
        }
    }
    return static_cast<std::uint32_t*>(::operator new (pixels * 4, std::align_val_t{kAlign}));
  }
  void Give(std::uint32_t* data, std::size_t pixels) {
    if (data == nullptr) return;
    {
      std::lock_guard lock(mutex_);
      if (pixels * 4 <= kMaxBytes) {
        // Oldest blocks make room first.
        while (count_ > 0 && (count_ == kMaxBlocks || bytes_ + pixels * 4 > kMaxBytes)) {
          Free(blocks_[0].data);
          bytes_ -= blocks_[0].pixels * 4;
          std::move(blocks_ + 1, blocks_ + count_, blocks_);
          --count_;
        }
        blocks_[count_++] = Block{data, pixels};
        bytes_ += pixels * 4;
        return;
      }
    }
    Free(data);
  }

 private:
  static constexpr std::size_t kAlign = 64;  // whole cache lines for the row copies
  static constexpr int kMaxBlocks = 8;
  static constexpr std::size_t kMaxBytes = std::size_t{32} << 20;
  static void Free(std::uint32_t* p) { ::operator delete (p, std::align_val_t{kAlign}); }

  struct Block {
    std::uint32_t* data;
    std::size_t pixels;
  };
  std::mutex mutex_;
  Block blocks_[kMaxBlocks] = {};
  int count_ = 0;
  std::size_t bytes_ = 0;
};

// Never destroyed: surfaces in static objects may be released after any static pool would be.
BlockPool& Pool() {
  static BlockPool* pool = new BlockPool;
  return *pool;
}

// The block this thread released last, kept in front of the pool: a graph drops a block and
// takes one of the same size on every drawing, and the pool's lock would cost more than all
// the rest of that. Handed to the pool when the thread ends; a surface released after that (one
// in a static object) goes to the pool directly.
struct LastBlock {
  static constexpr std::size_t kMaxPixels = std::size_t{1} << 20;  // 4 MiB; larger go to the pool
  ~LastBlock() { Pool().Give(data, pixels); }
  std::uint32_t* data = nullptr;
  std::size_t pixels = 0;
};

std::uint32_t* TakeBlock(std::size_t pixels) {
  LastBlock* last = ThreadOwn<LastBlock>();
  if (last != nullptr && last->data != nullptr && last->pixels == pixels)
    return std::exchange(last->data, nullptr);
  return Pool().Take(pixels);
}

void GiveBlock(std::uint32_t* data, std::size_t pixels) {
  LastBlock* last = ThreadOwn<LastBlock>();
  if (data == nullptr || last == nullptr || pixels > LastBlock::kMaxPixels) {
    Pool().Give(data, pixels);
    return;
  }
  if (last->data != nullptr) Pool().Give(last->data, last->pixels);
  last->data = data;
  last->pixels = pixels;
}

// Four pixels per store, where the plain loop writes one.
void FillPixels(std::uint32_t* p, std::size_t n, std::uint32_t v) {
  std::size_t i = 0;
  const __m128i x = _mm_set1_epi32(static_cast<int>(v));
  for (; i + 8 <= n; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), x);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), x);
  }
  for (; i < n; ++i) p[i] = v;
}

bool Meets(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// `r` moved by (−dx, −dy), cut to `box`; in 64 bits, as a move between two surfaces may leave 32.
TRect MovedInto(const TRect& r, int dx, int dy, const TRect& box) {
  const std::int64_t l = std::max<std::int64_t>(std::int64_t{r.Left} - dx, box.Left);
  const std::int64_t t = std::max<std::int64_t>(std::int64_t{r.Top} - dy, box.Top);
  const std::int64_t rt = std::min<std::int64_t>(std::int64_t{r.Right} - dx, box.Right);
  const std::int64_t b = std::min<std::int64_t>(std::int64_t{r.Bottom} - dy, box.Bottom);
  if (l >= rt || t >= b) return TRect{};
  return TRect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(rt), static_cast<int>(b)};
}

// Fills `r` of a block of rows `stride` pixels wide.
inline void FillArea(std::uint32_t* pixels, std::size_t stride, const TRect& r, std::uint32_t v) {
  std::uint32_t* p = pixels + static_cast<std::size_t>(r.Top) * stride + r.Left;
  const auto n = static_cast<std::size_t>(r.Right - r.Left);
  if (n == 1) {  // a bar: one pixel per row, four rows per step
    int y = r.Top;
    for (; y + 4 <= r.Bottom; y += 4, p += 4 * stride)
      p[0] = p[stride] = p[2 * stride] = p[3 * stride] = v;
    for (; y < r.Bottom; ++y, p += stride) *p = v;
    return;
  }
  if (n == stride) {  // whole rows are one block
    FillPixels(p, n * static_cast<std::size_t>(r.Bottom - r.Top), v);
    return;
  }
  for (int y = r.Top; y < r.Bottom; ++y, p += stride) FillPixels(p, n, v);
}

// Rows of `bytes` (at least 32) copied in 32-byte pieces: a graph's rows are a few hundred
// bytes, where a call into the library's copy per row costs as much as the copy. The first and
// last pieces are stored as they lie; those between are stored on 32-byte boundaries (they may
// overlap the ends), as a store that splits a cache line costs two.
__attribute__((target("avx2"))) void CopyRowsWide(char* p, std::size_t stride, const char* q,
                                                  std::size_t from_stride, int rows,
                                                  std::size_t bytes) {
  for (int y = 0; y < rows; ++y, p += stride, q += from_stride) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + bytes - 32));
    std::size_t i = 32 - (reinterpret_cast<std::uintptr_t>(p) & 31);
    for (; i + 32 < bytes; i += 32)
      _mm256_store_si256(reinterpret_cast<__m256i*>(p + i),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), first);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + bytes - 32), last);
  }
}

// Asked once; the processor's features are read first, as this may run before the library's own
// start-up code does.
const bool kHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

// Pixels from one row to the next. Rows of 64 pixels or more take an odd number of whole 64-byte
// lines, which is prime to the first-level cache's 64 sets: successive rows then start in every
// set in turn. With other lengths the rows of a block crowd into a few sets and push each other
// out (the form's rows of 293 pixels, 18.3 lines: every seventh row starts in the same sets).
int RowStride(int width) {
  if (width < 64 || width > (1 << 24)) return width;
  int lines = (width + 15) / 16;
  if (lines % 2 == 0) ++lines;
  return lines * 16;
}

// Copies `r` of a block of rows from another, (x, y) taking the source's (x + dx, y + dy).
void CopyArea(std::uint32_t* pixels, std::size_t stride, const TRect& r, const std::uint32_t* from,
              std::size_t from_stride, int dx, int dy) {
  std::uint32_t* p = pixels + static_cast<std::size_t>(r.Top) * stride + r.Left;
  const std::uint32_t* q = from + static_cast<std::size_t>(r.Top + dy) * from_stride +
                           static_cast<std::size_t>(r.Left + dx);
  const auto n = static_cast<std::size_t>(r.Right - r.Left) * 4;
  if (n >= 32 && n <= 1024 && kHasAvx2) {
    CopyRowsWide(reinterpret_cast<char*>(p), stride * 4, reinterpret_cast<const char*>(q),
                 from_stride * 4, r.Bottom - r.Top, n);
    return;
  }
  for (int y = r.Top; y < r.Bottom; ++y, p += stride, q += from_stride) std::memcpy(p, q, n);
}

// Sets a set's pixels in a block of rows, its corner at (left, top).
inline void PutDots(std::uint32_t* pixels, std::size_t stride, int left, int top,
                    const TPixelSet& set, std::uint32_t v) {
  set.Put(pixels + static_cast<std::size_t>(top) * stride + left,
          static_cast<std::ptrdiff_t>(stride), v);
}

// The same, only those inside `box`; (left, top) may lie outside it, in 64 bits.
void PutDotsCut(std::uint32_t* pixels, std::size_t stride, std::int64_t left, std::int64_t top,
                const TPixelSet& set, std::uint32_t v, const TRect& box) {
  for (const TGlyphPixel& p : set.Pixels()) {
    const std::int64_t x = left + p.X, y = top + p.Y;
    if (x < box.Left || x >= box.Right || y < box.Top || y >= box.Bottom) continue;
    pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] = v;
  }
}

}  // namespace

TSurface::TSurface(const TSurface& other) {
  *this = other;
}

TSurface::TSurface(TSurface&& other) noexcept {
  *this = std::move(other);
}

TSurface& TSurface::operator=(const TSurface& other) {
  if (this == &other) return *this;
  // A list is written before copying; a pending fill is shared instead: only the drawn pixels
  // are copied.
  if (!other.paints_.empty()) other.Settle();
  Resize(other.width_, other.height_, other.fill_);
  pending_count_ = other.pending_count_;
  std::copy(other.pending_, other.pending_ + other.pending_count_, pending_);
  deferring_ = other.deferring_;
  // Pending pixels are copied as they lie too, but nothing reads them before they are filled.
  if (capacity_ != 0) std::memcpy(pixels_, other.pixels_, capacity_ * 4);
  return *this;
}

TSurface& TSurface::operator=(TSurface&& other) noexcept {
  if (this == &other) return *this;
  ReleaseBorrowers();
  DropPaints();
  Release();
  // The lists that copy from `other`, or that `other` keeps, name it by its address: written.
  other.ReleaseBorrowers();
  if (!other.paints_.empty()) other.Settle();
  width_ = std::exchange(other.width_, 0);
  stride_ = std::exchange(other.stride_, 0);
  height_ = std::exchange(other.height_, 0);
  pixels_ = std::exchange(other.pixels_, nullptr);
  capacity_ = std::exchange(other.capacity_, 0);
  fill_ = other.fill_;
  pending_count_ = std::exchange(other.pending_count_, 0);
  std::copy(other.pending_, other.pending_ + pending_count_, pending_);
  deferring_ = std::exchange(other.deferring_, false);
  return *this;
}

TSurface::~TSurface() {
  ReleaseBorrowers();
  DropPaints();
  GiveSparePaints(paints_);
  Release();
}

void TSurface::Release() {
  GiveBlock(pixels_, capacity_);
  pixels_ = nullptr;
  capacity_ = 0;
}

void TSurface::Resize(int width, int height, std::uint32_t fill) {
  ReleaseBorrowers();
  DropPaints();
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  stride_ = RowStride(width_);
  const std::size_t n = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_);
  if (n != capacity_) {
    Release();
    if (n != 0) pixels_ = TakeBlock(n);
    capacity_ = n;
  }
  fill_ = fill;
  pending_count_ = 0;
  deferring_ = n != 0;
  if (n != 0) pending_[pending_count_++] = TRect{0, 0, width_, height_};
}

void TSurface::FillPending(const TRect& r) const {
  FillArea(pixels_, static_cast<std::size_t>(stride_), r, fill_);
}

void TSurface::SettleSlow() const {
  // The list painted into this surface's own rows, as into any target.
  PaintInto(pixels_, static_cast<std::size_t>(stride_), TRect{0, 0, width_, height_}, 0, 0);
  pending_count_ = 0;
  DropPaints();
}

void TSurface::PrepareSlow(const TRect& area) {
  ReleaseBorrowers();
  if (!paints_.empty()) SettleSlow();
  deferring_ = false;
  // Pending rectangles that meet the area are filled whole: cheaper than cutting them up, and
  // the pixels they hold around the area are filled sooner rather than later.
  int kept = 0;
  for (int i = 0; i < pending_count_; ++i) {
    if (Meets(pending_[i], area))
      FillPending(pending_[i]);
    else
      pending_[kept++] = pending_[i];
  }
  pending_count_ = kept;
}

void TSurface::CoverSlow(const TRect& area) {
  ReleaseBorrowers();
  if (!paints_.empty()) SettleSlow();
  deferring_ = false;
  // Most drawing lands where the fill is no longer pending (bars over a filled background):
  // leave the set alone then.
  if (std::none_of(pending_, pending_ + pending_count_,
                   [&](const TRect& p) { return Meets(p, area); }))
    return;
  TRect next[kMaxPending];
  int count = 0;
  auto keep = [&](const TRect& r) {
    if (r.IsEmpty()) return;
    // A small remnant (the corner pixel that no bevel edge covers) is filled now: while
    // anything is pending, every later draw has to check against it.
    const auto pixels = static_cast<std::int64_t>(r.Right - r.Left) * (r.Bottom - r.Top);
    if (count < kMaxPending && pixels > kSmallPending)
      next[count++] = r;
    else
      FillPending(r);
  };
  for (int i = 0; i < pending_count_; ++i) {
    const TRect p = pending_[i];
    if (!Meets(p, area)) {
      keep(p);
      continue;
    }
    // What remains of p around the area: the bands above and below, then left and right of it.
    const int top = std::max(p.Top, area.Top), bottom = std::min(p.Bottom, area.Bottom);
    keep(TRect{p.Left, p.Top, p.Right, top});
    keep(TRect{p.Left, bottom, p.Right, p.Bottom});
    keep(TRect{p.Left, top, std::max(p.Left, area.Left), bottom});
    keep(TRect{std::min(p.Right, area.Right), top, p.Right, bottom});
  }
  std::copy(next, next + count, pending_);
  pending_count_ = count;
}

void TSurface::CutPendingDeferred(const TRect& area) {
  // While deferring, the pending fill is the first paint: what a later paint covers need not be
  // painted, but every remnant must stay (nothing is written here yet).
  TRect next[kMaxPending];
  int count = 0;
  for (int i = 0; i < pending_count_; ++i) {
    const TRect p = pending_[i];
    const int top = std::max(p.Top, area.Top), bottom = std::min(p.Bottom, area.Bottom);
    const TRect parts[4] = {Meets(p, area) ? TRect{p.Left, p.Top, p.Right, top} : p,
                            TRect{p.Left, bottom, p.Right, p.Bottom},
                            TRect{p.Left, top, std::max(p.Left, area.Left), bottom},
                            TRect{std::min(p.Right, area.Right), top, p.Right, bottom}};
    for (int k = 0; k < (Meets(p, area) ? 4 : 1); ++k) {
      if (parts[k].IsEmpty()) continue;
      if (count == kMaxPending) return;  // too many pieces: leave the set whole
      next[count++] = parts[k];
    }
  }
  std::copy(next, next + count, pending_);
  pending_count_ = count;
}

bool TSurface::DeferPaint(const Paint& paint) {
  if (paints_.size() >= kMaxPaints) return false;
  const TRect& a = paint.area;
  if (paint.kind == Paint::kDots) {
    // Not opaque: what lies under the set stays to be painted.
  } else if (Whole(a)) {
    // Covers everything painted before.
    DropPaints();
    pending_count_ = 0;
  } else if (pending_count_ != 0 && a.Width() * a.Height() >= 64) {
    CutPendingDeferred(a);
  }
  if (paints_.store.empty()) TakeSparePaints(paints_);
  paints_.push_back(paint);
  return true;
}

bool TSurface::DeferDots(const TRect& area, std::shared_ptr<const TPixelSet> set,
                         std::uint32_t pixel) {
  if (!deferring_ || set == nullptr) return false;
  // Before the set is kept: taking a spare list swaps in a whole list, its kept sets with it.
  if (paints_.store.empty()) TakeSparePaints(paints_);
  // Kept before the paint is recorded: a list never names a set it does not keep.
  try {
    paints_.kept.push_back(std::move(set));
  } catch (...) {
    return false;
  }
  if (DeferDots(area, *paints_.kept.back(), pixel)) return true;
  paints_.kept.pop_back();
  return false;
}

bool TSurface::DeferCopy(const TRect& area, const TSurface& source, int dx, int dy) {
  if (!deferring_ || &source == this) return false;
  source.Settle();  // the list reads its pixels as they are now
  // (A paint over everything forgets the list and the sources it named.)
  if (!DeferPaint(Paint::Copy(area, source, dx, dy))) return false;
  if (std::find(sources_, sources_ + source_count_, &source) != sources_ + source_count_)
    return true;
  if (source_count_ == kMaxSources) {  // the caller paints it, which writes the list first
    paints_.pop_back();
    return false;
  }
  try {
    source.borrowers_.push_back(this);
  } catch (...) {
    paints_.pop_back();
    throw;
  }
  sources_[source_count_++] = &source;
  return true;
}

void TSurface::ComposeInto(TSurface& target, const TRect& box, int dx, int dy) const {
  const auto stride = static_cast<std::size_t>(target.stride_);
  if (paints_.empty()) {
    Settle();
    CopyArea(target.pixels_, stride, box, pixels_, static_cast<std::size_t>(stride_), dx, dy);
    return;
  }
  PaintInto(target.pixels_, stride, box, dx, dy);
}

void TSurface::PaintInto(std::uint32_t* pixels, std::size_t stride, const TRect& box, int dx,
                         int dy) const {
  for (int i = 0; i < pending_count_; ++i) {
    const TRect r = MovedInto(pending_[i], dx, dy, box);
    if (!r.IsEmpty()) FillArea(pixels, stride, r, fill_);
  }
  // The whole surface lands inside the target (as a graph's picture does): every paint lands
  // whole, with no cutting.
  const bool whole = std::int64_t{box.Left} + dx == 0 && std::int64_t{box.Top} + dy == 0 &&
                     box.Width() == width_ && box.Height() == height_;
  for (const Paint& p : paints_) {
    const TRect r =
        whole ? TRect{p.area.Left - dx, p.area.Top - dy, p.area.Right - dx, p.area.Bottom - dy}
              : MovedInto(p.area, dx, dy, box);
    if (r.IsEmpty()) continue;
    switch (p.kind) {
      case Paint::kFill:
        FillArea(pixels, stride, r, p.pixel);
        break;
      case Paint::kCopy:
        CopyArea(pixels, stride, r, p.copy.source->pixels_,
                 static_cast<std::size_t>(p.copy.source->stride_), dx + p.copy.dx, dy + p.copy.dy);
        break;
      case Paint::kDots:
        // The set lands whole when its box does; otherwise each pixel is checked.
        if (whole || (r.Width() == p.area.Width() && r.Height() == p.area.Height()))
          PutDots(pixels, stride, r.Left, r.Top, *p.dots.set, p.pixel);
        else
          PutDotsCut(pixels, stride, std::int64_t{p.area.Left} - dx, std::int64_t{p.area.Top} - dy,
                     *p.dots.set, p.pixel, r);
        break;
    }
  }
}

void TSurface::SettleBorrowers() const {
  // Each one's settling takes it off the list.
  const std::vector<const TSurface*> borrowers = borrowers_;
  for (const TSurface* b : borrowers) b->Settle();
  borrowers_.clear();
}

void TSurface::PaintList::Grow() {
  store.resize(std::max(store.size() * 2, kFirstPaints));
}

void TSurface::TakeSparePaints(PaintList& into) {
  auto* spare = SpareLists<PaintList>();
  if (spare != nullptr && !spare->empty()) {
    std::swap(into, spare->back());
    spare->pop_back();
  } else {
    into.store.resize(kFirstPaints);
  }
}

void TSurface::GiveSparePaints(PaintList& from) {
  from.clear();
  if (from.store.empty()) return;
  auto* spare = SpareLists<PaintList>();
  if (spare == nullptr || spare->size() >= kSpareLists) return;
  // Reserving may fail; the list is then simply freed.
  try {
    std::swap(spare->emplace_back(), from);
  } catch (...) {
  }
}

void TSurface::DropPaints() const {
  for (int i = 0; i < source_count_; ++i) {
    auto& list = sources_[i]->borrowers_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  source_count_ = 0;
  paints_.clear();
}

}  // namespace ui
