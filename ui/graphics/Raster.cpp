#include "ui/graphics/Raster.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "rtl/Assert.h"
#include "ui/graphics/PaintRecorder.h"

namespace ui {
namespace {

constexpr std::uint32_t kRgbMask = 0xFFFFFF;

// Rows of `bytes` (32 to 1024) copied in 32-byte pieces: a graph's rows are a few hundred bytes,
// where a call into the library's copy per row costs as much as the copy. The first and last
// pieces are stored as they lie; those between are stored on 32-byte boundaries (they may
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

// The same in 64-byte pieces (rows of 64 bytes or more), where the processor has them: half the
// loads and stores, and a graph's tile rows are copied straight into the form on every drawing.
__attribute__((target("avx512f"))) void CopyRowsWider(char* p, std::size_t stride, const char* q,
                                                      std::size_t from_stride, int rows,
                                                      std::size_t bytes) {
  for (int y = 0; y < rows; ++y, p += stride, q += from_stride) {
    const __m512i first = _mm512_loadu_si512(q);
    const __m512i last = _mm512_loadu_si512(q + bytes - 64);
    std::size_t i = 64 - (reinterpret_cast<std::uintptr_t>(p) & 63);
    for (; i + 64 < bytes; i += 64) _mm512_store_si512(p + i, _mm512_loadu_si512(q + i));
    _mm512_storeu_si512(p, first);
    _mm512_storeu_si512(p + bytes - 64, last);
  }
}

// Asked once; the processor's features are read first, as this may run before the library's own
// start-up code does.
const bool kHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
const bool kHasAvx512 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") != 0;
}();

// Rows of `bytes` by the best copy at hand: in the pieces above where they fit, by the library's
// copy where they are shorter or longer (it does long rows in one go).
void CopyRows(char* p, std::size_t stride, const char* q, std::size_t from_stride, int rows,
              std::size_t bytes) {
  if (bytes >= 64 && bytes <= 1024 && kHasAvx512)
    CopyRowsWider(p, stride, q, from_stride, rows, bytes);
  else if (bytes >= 32 && bytes <= 1024 && kHasAvx2)
    CopyRowsWide(p, stride, q, from_stride, rows, bytes);
  else
    for (int y = 0; y < rows; ++y, p += stride, q += from_stride) std::memcpy(p, q, bytes);
}

inline std::uint32_t* At(TSurface& s, std::int64_t x, std::int64_t y) {
  return s.Row(static_cast<int>(y)) + x;
}

}  // namespace

std::uint32_t RasterOp(TPenMode mode, std::uint32_t p, std::uint32_t d) {
  std::uint32_t r = 0;
  switch (mode) {
    case pmBlack:
      r = 0;
      break;
    case pmWhite:
      r = ~0u;
      break;
    case pmNop:
      r = d;
      break;
    case pmNot:
      r = ~d;
      break;
    case pmCopy:
      r = p;
      break;
    case pmNotCopy:
      r = ~p;
      break;
    case pmMergePenNot:
      r = p | ~d;
      break;
    case pmMaskPenNot:
      r = p & ~d;
      break;
    case pmMergeNotPen:
      r = ~p | d;
      break;
    case pmMaskNotPen:
      r = ~p & d;
      break;
    case pmMerge:
      r = p | d;
      break;
    case pmNotMerge:
      r = ~(p | d);
      break;
    case pmMask:
      r = p & d;
      break;
    case pmNotMask:
      r = ~(p & d);
      break;
    case pmXor:
      r = p ^ d;
      break;
    case pmNotXor:
      r = ~(p ^ d);
      break;
  }
  return r & kRgbMask;
}

bool HatchSets(TBrushStyle style, std::int64_t x, std::int64_t y) {
  const bool h = (y & 7) == 0;
  const bool v = (x & 7) == 0;
  const bool f = ((x - y) & 7) == 0;
  const bool b = ((x + y) & 7) == 0;
  switch (style) {
    case bsHorizontal:
      return h;
    case bsVertical:
      return v;
    case bsFDiagonal:
      return f;
    case bsBDiagonal:
      return b;
    case bsCross:
      return h || v;
    case bsDiagCross:
      return f || b;
    default:
      return true;
  }
}

// Four pixels per store, where the plain loop writes one: row fills are the bulk of every
// drawing. The last eight pixels are stored last, overlapping the step before, so that no loop
// of single pixels mispredicts its end on every row.
void FillPixels(std::uint32_t* p, std::size_t n, std::uint32_t v) {
  if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) p[i] = v;
    return;
  }
  const __m128i x = _mm_set1_epi32(static_cast<int>(v));
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), x);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), x);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 8), x);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 4), x);
}

void TSurfaceRaster::Fill(const TRect& box, std::uint32_t pixel, TPenMode mode, TBrushStyle style) {
  VANTREL_ASSERT(Inside(box));
  if (style == bsClear || mode == pmNop) return;
  const auto stride = static_cast<std::size_t>(surface_->Stride());
  std::uint32_t* p = At(*surface_, box.Left, box.Top);
  const auto n = static_cast<std::size_t>(box.Right - box.Left);
  if (style == bsSolid && mode == pmCopy) {
    PaintSolid(box, pixel);
    return;
  }
  for (int y = box.Top; y < box.Bottom; ++y, p += stride)
    for (std::size_t i = 0; i < n; ++i) {
      const std::int64_t x = box.Left + static_cast<std::int64_t>(i);
      if (style == bsSolid || HatchSets(style, x, y))
        p[i] = mode == pmCopy ? pixel : RasterOp(mode, pixel, p[i]);
    }
}

void TSurfaceRaster::Plot(std::span<const TPoint> points, std::uint32_t pixel, TPenMode mode) {
  for (const TPoint& q : points) {
    VANTREL_ASSERT(Inside(TRect{q.X, q.Y, q.X + 1, q.Y + 1}));
    std::uint32_t* p = At(*surface_, q.X, q.Y);
    *p = mode == pmCopy ? pixel : RasterOp(mode, pixel, *p);
  }
}

void TSurfaceRaster::Copy(const TRect& box, const std::shared_ptr<const TSurface>& source, int dx,
                          int dy, bool keyed, std::uint32_t key) {
  CopyFrom(box, *source, dx, dy, keyed, key);
}

void TSurfaceRaster::CopyFrom(const TRect& box, const TSurface& source, int dx, int dy, bool keyed,
                              std::uint32_t key) {
  VANTREL_ASSERT(Inside(box));
  VANTREL_ASSERT(std::int64_t{box.Left} + dx >= 0 && std::int64_t{box.Top} + dy >= 0 &&
                 std::int64_t{box.Right} + dx <= source.Width() &&
                 std::int64_t{box.Bottom} + dy <= source.Height());
  if (&source == surface_) {
    // Source and target overlap: copied from a copy.
    const TSurface snapshot(source);
    CopyFrom(box, snapshot, dx, dy, keyed, key);
    return;
  }
  if (!keyed) {
    const TBandCopy copy{box.Left, box.Right, &source, dx, dy};
    CopyBand(box.Top, box.Bottom, std::span<const TBandCopy>(&copy, 1));
    return;
  }
  const auto stride = static_cast<std::size_t>(surface_->Stride());
  const auto from_stride = static_cast<std::size_t>(source.Stride());
  std::uint32_t* p = At(*surface_, box.Left, box.Top);
  const std::uint32_t* q = source.Row(box.Top + dy) + (box.Left + dx);
  const auto n = static_cast<std::size_t>(box.Right - box.Left);
  for (int y = box.Top; y < box.Bottom; ++y, p += stride, q += from_stride)
    for (std::size_t i = 0; i < n; ++i)
      if (q[i] != key) p[i] = q[i];
}

void TSurfaceRaster::CopyBand(int top, int bottom, std::span<const TBandCopy> copies) {
  // A few rows at a time across every copy, so that a row of tiles is written along the target's
  // rows, each cache line of them in one visit while the rows before are still at hand, instead
  // of tile after tile down the whole band. A single copy goes in one.
  const int group = copies.size() == 1 ? bottom - top : 16;
  const auto stride = static_cast<std::size_t>(surface_->Stride()) * 4;
  for (int y = top; y < bottom; y += group) {
    const int rows = std::min(group, bottom - y);
    for (const TBandCopy& c : copies) {
      VANTREL_ASSERT(c.source != surface_ && Inside(TRect{c.left, top, c.right, bottom}));
      CopyRows(reinterpret_cast<char*>(At(*surface_, c.left, y)), stride,
               reinterpret_cast<const char*>(c.source->Row(y + c.dy) + (c.left + c.dx)),
               static_cast<std::size_t>(c.source->Stride()) * 4, rows,
               static_cast<std::size_t>(c.right - c.left) * 4);
    }
  }
}

void TSurfaceRaster::Dots(const TRect& box, TPoint corner,
                          const std::shared_ptr<const TPixelSet>& set, std::uint32_t pixel) {
  DotsOf(box, corner, *set, pixel);
}

void TSurfaceRaster::DotsOf(const TRect& box, TPoint corner, const TPixelSet& s,
                            std::uint32_t pixel) {
  VANTREL_ASSERT(Inside(box));
  if (s.Pixels().empty()) return;
  if (corner.X >= box.Left && corner.Y >= box.Top &&
      std::int64_t{corner.X} + s.Width() <= box.Right &&
      std::int64_t{corner.Y} + s.Height() <= box.Bottom) {
    // Wholly inside, as nearly every glyph is.
    s.Put(At(*surface_, corner.X, corner.Y), surface_->Stride(), pixel);
    return;
  }
  for (const TGlyphPixel& q : s.Pixels()) {
    const std::int64_t x = std::int64_t{corner.X} + q.X, y = std::int64_t{corner.Y} + q.Y;
    if (x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom)
      *At(*surface_, x, y) = pixel;
  }
}

void TSurfaceRaster::Replay(const TPaintRecorder& picture, const TRect& box, int dx, int dy) {
  picture.ReplayInto(*this, box, dx, dy);
}

std::uint32_t TSurfaceRaster::Read(int x, int y) {
  return surface_->Pixel(x, y);
}

}  // namespace ui
