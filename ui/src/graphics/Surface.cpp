#include "ui/graphics/Surface.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace ui {
namespace {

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

}  // namespace

TSurface::TSurface(const TSurface& other) {
  *this = other;
}

TSurface::TSurface(TSurface&& other) noexcept {
  *this = std::move(other);
}

TSurface& TSurface::operator=(const TSurface& other) {
  if (this == &other) return *this;
  // The copy shares the pending fill instead of writing it: only the drawn pixels are copied.
  Resize(other.width_, other.height_, other.fill_);
  pending_count_ = other.pending_count_;
  std::copy(other.pending_, other.pending_ + other.pending_count_, pending_);
  // Pending pixels are copied as they lie too, but nothing reads them before they are filled.
  if (capacity_ != 0) std::memcpy(pixels_, other.pixels_, capacity_ * 4);
  return *this;
}

TSurface& TSurface::operator=(TSurface&& other) noexcept {
  if (this == &other) return *this;
  Release();
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  pixels_ = std::exchange(other.pixels_, nullptr);
  capacity_ = std::exchange(other.capacity_, 0);
  fill_ = other.fill_;
  pending_count_ = std::exchange(other.pending_count_, 0);
  std::copy(other.pending_, other.pending_ + pending_count_, pending_);
  return *this;
}

TSurface::~TSurface() {
  Release();
}

void TSurface::Release() {
  Pool().Give(pixels_, capacity_);
  pixels_ = nullptr;
  capacity_ = 0;
}

void TSurface::Resize(int width, int height, std::uint32_t fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  if (n != capacity_) {
    Release();
    if (n != 0) pixels_ = Pool().Take(n);
    capacity_ = n;
  }
  fill_ = fill;
  pending_count_ = 0;
  if (n != 0) pending_[pending_count_++] = TRect{0, 0, width_, height_};
}

void TSurface::FillPending(const TRect& r) const {
  const auto n = static_cast<std::size_t>(r.Right - r.Left);
  if (r.Left == 0 && r.Right == width_) {  // whole rows are one block
    FillPixels(pixels_ + static_cast<std::size_t>(r.Top) * width_, n * (r.Bottom - r.Top), fill_);
    return;
  }
  for (int y = r.Top; y < r.Bottom; ++y)
    FillPixels(pixels_ + static_cast<std::size_t>(y) * width_ + r.Left, n, fill_);
}

void TSurface::SettleSlow() const {
  for (int i = 0; i < pending_count_; ++i) FillPending(pending_[i]);
  pending_count_ = 0;
}

void TSurface::PrepareSlow(const TRect& area) {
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

}  // namespace ui
