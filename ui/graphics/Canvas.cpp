#include "ui/graphics/Canvas.h"

#include <emmintrin.h>

#include <algorithm>
#include <limits>

#include "ui/graphics/Bitmap.h"
#include "ui/graphics/FontEngine.h"
#include "ui/graphics/Graphic.h"

namespace ui {
namespace {

using i64 = std::int64_t;
using i128 = __int128;

constexpr std::uint32_t kRgbMask = 0xFFFFFF;

inline std::int32_t Saturate(i64 v) {
  return static_cast<std::int32_t>(std::clamp<i64>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

// Fills n pixels with one value, four at a time: row fills are the bulk of every drawing, and
// the compiler's plain loop writes one pixel per store.
inline void FillPixels(std::uint32_t* p, i64 n, std::uint32_t v) {
  i64 i = 0;
  if (n >= 8) {
    const __m128i x = _mm_set1_epi32(static_cast<int>(v));
    for (; i + 8 <= n; i += 8) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), x);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), x);
    }
  }
  for (; i < n; ++i) p[i] = v;
}

// ColorToPixel without the call into the colour scheme for a plain RGB colour, as pens and
// brushes mostly hold: every line and fill asks for its pixel.
inline std::uint32_t PixelOf(TColor color) {
  const auto bits = static_cast<std::uint32_t>(color);
  if ((bits & 0x80000000u) != 0) return ColorToPixel(color);
  return ((bits & 0xFF) << 16) | (bits & 0xFF00) | ((bits >> 16) & 0xFF);
}

// The sixteen raster operations between the pen colour p and the pixel d.
inline std::uint32_t Rop(TPenMode mode, std::uint32_t p, std::uint32_t d) {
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

inline void Apply(std::uint32_t* px, std::uint32_t pixel, TPenMode mode) {
  *px = mode == pmCopy ? pixel : Rop(mode, pixel, *px);
}

// A pen pattern as a bit mask over one period (bit set: pen pixel), pixels counted along the
// line's major axis.
struct Pattern {
  std::uint32_t on = 0;
  int period = 0;  // 0: solid
};
Pattern PatternOf(TPenStyle style) {
  auto make = [](std::initializer_list<int> runs) {
    Pattern p;
    bool on = true;
    for (int run : runs) {
      for (int i = 0; i < run; ++i, ++p.period)
        if (on) p.on |= 1u << p.period;
      on = !on;
    }
    return p;
  };
  switch (style) {
    case psDash:
      return make({18, 6});
    case psDot:
      return make({3, 3});
    case psDashDot:
      return make({9, 6, 3, 6});
    case psDashDotDot:
      return make({9, 3, 3, 3, 3, 3});
    default:
      return Pattern{};
  }
}

inline bool Patterned(TPenStyle style) {
  return style == psDash || style == psDot || style == psDashDot || style == psDashDotDot;
}

// Whether a hatched brush sets the pixel (x, y) of the surface; the 8 × 8 patterns are aligned
// to the surface, so neighbouring fills join seamlessly.
inline bool HatchSet(TBrushStyle style, i64 x, i64 y) {
  bool h = (y & 7) == 0;
  bool v = (x & 7) == 0;
  bool f = ((x - y) & 7) == 0;
  bool b = ((x + y) & 7) == 0;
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

i128 CeilDiv(i128 n, i128 d) {  // d > 0
  return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

// A touched area: already cut to the surface, so it fits 32 bits.
inline TRect Box(i64 left, i64 top, i64 right, i64 bottom) {
  return TRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
               static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
}

}  // namespace

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

// What TBitmapCanvas's RequireTarget and Changed do, without the virtual calls.
void TCanvas::Require() {
  if (own_bitmap_ != nullptr)
    SetWholeTarget(own_bitmap_->pixels_);
  else
    RequireTarget();
}

void TCanvas::Notify(const TRect& touched) {
  if (own_bitmap_ != nullptr)
    own_bitmap_->Modified();
  else
    Changed(touched);
}

void TCanvas::SetTargetSlow(TSurface* surface, TPoint origin, const TRect& clip) {
  target_clip_ = clip;
  target_size_ = surface != nullptr ? TPoint{surface->Width(), surface->Height()} : TPoint{};
  surface_ = surface;
  origin_ = origin;
  if (surface == nullptr) {
    area_ = TRect{};
    clip_ = TRect{};
    return;
  }
  area_ = Intersect(clip, TRect{0, 0, surface->Width(), surface->Height()});
  if (area_.IsEmpty()) {
    clip_ = TRect{};
    return;
  }
  // A far-away origin can put the clip beyond 32-bit canvas coordinates; no canvas coordinate
  // reaches further, so saturating loses nothing.
  clip_ = TRect{Saturate(i64{area_.Left} - origin.X), Saturate(i64{area_.Top} - origin.Y),
                Saturate(i64{area_.Right} - origin.X), Saturate(i64{area_.Bottom} - origin.Y)};
}

TRect TCanvas::FillArea(i64 left, i64 top, i64 right, i64 bottom, std::uint32_t pixel,
                        TPenMode mode, TBrushStyle style) {
  if (style == bsClear || mode == pmNop) return TRect{};
  i64 l = std::max<i64>(left, area_.Left), t = std::max<i64>(top, area_.Top);
  i64 r = std::min<i64>(right, area_.Right), b = std::min<i64>(bottom, area_.Bottom);
  if (l >= r || t >= b) return TRect{};
  const TRect box = Box(l, t, r, b);
  // A solid copy replaces every pixel: a pending fill there need not be written first, and a
  // surface that defers its paints keeps it in its list.
  if (style == bsSolid && mode == pmCopy) {
    if (surface_->DeferFill(box, pixel)) return box;
    surface_->Cover(box);
  } else
    surface_->Prepare(box);
  for (i64 y = t; y < b; ++y) {
    std::uint32_t* row = surface_->RawRow(static_cast<int>(y));
    if (style == bsSolid && mode == pmCopy) {
      FillPixels(row + l, r - l, pixel);
    } else if (style == bsSolid) {
      for (i64 x = l; x < r; ++x) row[x] = Rop(mode, pixel, row[x]);
    } else {
      for (i64 x = l; x < r; ++x)
        if (HatchSet(style, x, y)) Apply(row + x, pixel, mode);
    }
  }
  return box;
}

// A horizontal or vertical line of a one-pixel solid pen through a raster operation: one clipped
// run. (Plain copies, which bars and bevels are, LineTo draws itself.)
TRect TCanvas::StraightRun(i64 x0, i64 y0, i64 x1, i64 y1) {
  if (area_.IsEmpty()) return TRect{};
  const bool horizontal = y0 == y1;
  const i64 m = horizontal ? y0 : x0;  // the fixed coordinate
  if (horizontal ? (m < area_.Top || m >= area_.Bottom) : (m < area_.Left || m >= area_.Right))
    return TRect{};
  const i64 from = horizontal ? x0 : y0, end = horizontal ? x1 : y1;
  const i64 last = end > from ? end - 1 : end + 1;  // the end point is not drawn
  const i64 lo = std::max(std::min(from, last), i64{horizontal ? area_.Left : area_.Top});
  const i64 hi = std::min(std::max(from, last), i64{horizontal ? area_.Right : area_.Bottom} - 1);
  if (lo > hi) return TRect{};
  const TRect box = horizontal ? Box(lo, m, hi + 1, m + 1) : Box(m, lo, m + 1, hi + 1);
  const TPenMode mode = pen_.Mode();
  const std::uint32_t pen_pixel = PixelOf(pen_.Color());
  surface_->Prepare(box);
  const i64 stride = horizontal ? 1 : surface_->Stride();
  // From the run's own coordinates, not from box: reading box back would wait for its store.
  std::uint32_t* px = horizontal ? surface_->RawRow(static_cast<int>(m)) + lo
                                 : surface_->RawRow(static_cast<int>(lo)) + m;
  for (i64 i = lo; i <= hi; ++i, px += stride) *px = Rop(mode, pen_pixel, *px);
  return box;
}

// Steps the pixels of the line from (x0, y0) towards (x1, y1), the end point excluded. Along
// the major axis step t goes from 0 to n − 1; the minor coordinate advances by
// q(t) = floor((2·t·d + n) / (2·n)), the exact line position rounded with halves away from the
// start (the classic Bresenham choice). The visible range of t is computed first, so a line
// across the whole 32-bit plane costs no more than the pixels it leaves on the surface.
TRect TCanvas::StrokeLine(i64 x0, i64 y0, i64 x1, i64 y1, i64 phase) {
  const i64 dx = x1 - x0, dy = y1 - y0;
  const i64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const i64 n = std::max(adx, ady);
  if (n == 0 || area_.IsEmpty()) return TRect{};
  const int width = pen_.Width();
  const bool xmajor = adx >= ady;
  const bool band = width > 1;
  const i64 half = width / 2;  // a band covers minor positions [m − half, m − half + width)
  const Pattern pattern = band ? Pattern{} : PatternOf(pen_.Style());
  const TPenMode mode = pen_.Mode();
  const std::uint32_t pen_pixel = PixelOf(pen_.Color());
  const bool gaps_filled = pattern.period != 0 && brush_.Style() == bsSolid;
  const std::uint32_t gap_pixel = PixelOf(brush_.Color());

  const i64 m0 = xmajor ? x0 : y0, n0 = xmajor ? y0 : x0;
  const i64 sM = (xmajor ? dx : dy) > 0 ? 1 : -1;
  const i64 sm = (xmajor ? dy : dx) >= 0 ? 1 : -1;
  const i64 d = xmajor ? ady : adx;
  const i64 Mlo = xmajor ? area_.Left : area_.Top, Mhi = xmajor ? area_.Right : area_.Bottom;
  const i64 mlo = xmajor ? area_.Top : area_.Left, mhi = xmajor ? area_.Bottom : area_.Right;
  const i64 elo = band ? mlo + half - width + 1 : mlo;  // minor positions whose band is visible
  const i64 ehi = band ? mhi + half : mhi;

  {
    // Every pixel the line may touch, the band's width included.
    const i64 grow = band ? width : 0;
    const i64 l = std::max<i64>(std::min(x0, x1) - grow, area_.Left);
    const i64 r = std::min<i64>(std::max(x0, x1) + grow + 1, area_.Right);
    const i64 t = std::max<i64>(std::min(y0, y1) - grow, area_.Top);
    const i64 b = std::min<i64>(std::max(y0, y1) + grow + 1, area_.Bottom);
    if (l >= r || t >= b) return TRect{};
    surface_->Prepare(Box(l, t, r, b));
  }
  const int stride = surface_->Stride();
  std::uint32_t* base = surface_->RawRow(0);

  // Steps whose major coordinate is visible.
  i64 ta = 0, tb = n - 1;
  if (sM > 0) {
    ta = std::max(ta, Mlo - m0);
    tb = std::min(tb, Mhi - 1 - m0);
  } else {
    ta = std::max(ta, m0 - (Mhi - 1));
    tb = std::min(tb, m0 - Mlo);
  }
  if (ta > tb) return TRect{};
  // Steps whose minor coordinate is visible: q must lie in [qa, qb].
  const i64 qa = sm > 0 ? elo - n0 : n0 - (ehi - 1);
  const i64 qb = sm > 0 ? ehi - 1 - n0 : n0 - elo;
  auto q_of = [&](i64 t) { return static_cast<i64>((i128{2} * t * d + n) / (i128{2} * n)); };
  if (qb < q_of(ta) || qa > q_of(tb)) return TRect{};
  if (d > 0) {
    if (qa > q_of(ta))
      ta = std::max<i64>(ta, static_cast<i64>(CeilDiv(i128{2} * n * qa - n, i128{2} * d)));
    if (qb < q_of(tb))
      tb =
          std::min<i64>(tb, static_cast<i64>(CeilDiv(i128{2} * n * (qb + 1) - n, i128{2} * d)) - 1);
    if (ta > tb) return TRect{};
  }

  const i128 start = i128{2} * ta * d + n;
  i64 q = static_cast<i64>(start / (i128{2} * n));
  i64 r = static_cast<i64>(start % (i128{2} * n));
  const i64 two_n = 2 * n, two_d = 2 * d;

  const i64 q_first = q;
  for (i64 t = ta; t <= tb; ++t) {
    const i64 M = m0 + sM * t;
    const i64 m = n0 + sm * q;
    if (band) {
      const i64 from = std::max(m - half, mlo), to = std::min(m - half + width, mhi);
      for (i64 k = from; k < to; ++k) {
        const i64 x = xmajor ? M : k, y = xmajor ? k : M;
        Apply(base + y * stride + x, pen_pixel, mode);
      }
    } else {
      const i64 x = xmajor ? M : m, y = xmajor ? m : M;
      bool on = true;
      if (pattern.period != 0) {
        const i64 p = (t + phase) % pattern.period;
        on = ((pattern.on >> p) & 1) != 0;
      }
      if (on)
        Apply(base + y * stride + x, pen_pixel, mode);
      else if (gaps_filled)
        Apply(base + y * stride + x, gap_pixel, mode);
    }
    r += two_d;
    if (r >= two_n) {
      r -= two_n;
      ++q;
    }
  }
  const i64 q_last = q_of(tb);
  const i64 Ma = m0 + sM * ta, Mb = m0 + sM * tb;
  i64 ma = n0 + sm * q_first, mb = n0 + sm * q_last;
  i64 mmin = std::min(ma, mb), mmax = std::max(ma, mb) + 1;
  if (band) {
    mmin = std::max(mmin - half, mlo);
    mmax = std::min(mmax - half + width - 1, mhi);
  }
  const i64 Mmin = std::min(Ma, Mb), Mmax = std::max(Ma, Mb) + 1;
  return xmajor ? Box(Mmin, mmin, Mmax, mmax) : Box(mmin, Mmin, mmax, Mmax);
}

void TCanvas::LineTo(int x, int y) {
  // A bar or an edge on a bitmap that is still being composed: its canvas draws on all of the
  // bitmap at origin (0, 0), so the run only needs cutting to the surface before it is recorded.
  if (own_bitmap_ != nullptr && IsWholeTarget(own_bitmap_->pixels_) && surface_->Deferring() &&
      pen_.Mode() == pmCopy && pen_.Width() <= 1 && pen_.Style() == psSolid) {
    const TPoint from = pen_pos_;
    const int w = target_size_.X, h = target_size_.Y;
    TRect box;
    if (from.X == x && from.Y != y && static_cast<unsigned>(x) < static_cast<unsigned>(w)) {
      // The end point is not drawn.
      const int lo = std::max(from.Y < y ? from.Y : y + 1, 0);
      const int hi = static_cast<int>(std::min<i64>(from.Y < y ? y : i64{from.Y} + 1, h));
      box = TRect{x, lo, x + 1, hi};
    } else if (from.Y == y && from.X != x && static_cast<unsigned>(y) < static_cast<unsigned>(h)) {
      const int lo = std::max(from.X < x ? from.X : x + 1, 0);
      const int hi = static_cast<int>(std::min<i64>(from.X < x ? x : i64{from.X} + 1, w));
      box = TRect{lo, y, hi, y + 1};
    }
    if (box.Left < box.Right && box.Top < box.Bottom &&
        surface_->DeferFill(box, PixelOf(pen_.Color()))) {
      pen_pos_ = TPoint{x, y};
      own_bitmap_->Modified();
      return;
    }
  }
  Require();
  const TPoint from = pen_pos_;
  pen_pos_ = TPoint{x, y};
  if (surface_ == nullptr) return;
  const TPenStyle style = pen_.Style();
  const TPenMode mode = pen_.Mode();
  if (mode == pmCopy && pen_.Width() <= 1 && (style == psSolid || style == psInsideFrame) &&
      (from.X == x) != (from.Y == y)) {
    // A bar or an edge: one solid run of one-pixel copies, without the general line's set-up.
    const bool vertical = from.X == x;
    const i64 fixed = vertical ? i64{x} + origin_.X : i64{y} + origin_.Y;
    const i64 a = vertical ? i64{from.Y} + origin_.Y : i64{from.X} + origin_.X;
    const i64 b = vertical ? i64{y} + origin_.Y : i64{x} + origin_.X;
    const int flo = vertical ? area_.Left : area_.Top, fhi = vertical ? area_.Right : area_.Bottom;
    const int rlo = vertical ? area_.Top : area_.Left, rhi = vertical ? area_.Bottom : area_.Right;
    if (fixed < flo || fixed >= fhi) return;
    // The end point is not drawn. Compared in 64 bits: only a non-empty run is sure to lie
    // inside the surface.
    const i64 lo64 = std::max<i64>(b > a ? a : b + 1, rlo);
    const i64 hi64 = std::min<i64>(b > a ? b : a + 1, rhi);  // exclusive
    if (lo64 >= hi64) return;
    const int lo = static_cast<int>(lo64), hi = static_cast<int>(hi64);
    const int f = static_cast<int>(fixed);
    const TRect box = vertical ? TRect{f, lo, f + 1, hi} : TRect{lo, f, hi, f + 1};
    const std::uint32_t pixel = PixelOf(pen_.Color());
    if (surface_->DeferFill(box, pixel)) {
      Notify(box);
      return;
    }
    surface_->Cover(box);
    if (vertical) {
      const std::size_t stride = static_cast<std::size_t>(surface_->Stride());
      std::uint32_t* px = surface_->RawRow(lo) + f;
      for (int i = lo; i < hi; ++i, px += stride) *px = pixel;
    } else {
      FillPixels(surface_->RawRow(f) + lo, hi - lo, pixel);
    }
    Notify(box);
    return;
  }
  if (style == psClear || mode == pmNop) return;
  const i64 x0 = i64{from.X} + origin_.X, y0 = i64{from.Y} + origin_.Y;
  const i64 x1 = i64{x} + origin_.X, y1 = i64{y} + origin_.Y;
  const TRect touched = pen_.Width() <= 1 && (x0 == x1) != (y0 == y1) && !Patterned(pen_.Style())
                            ? StraightRun(x0, y0, x1, y1)
                            : StrokeLine(x0, y0, x1, y1);
  if (!touched.IsEmpty()) Notify(touched);
}

void TCanvas::FillRect(const TRect& r) {
  Require();
  if (surface_ == nullptr) return;
  TRect touched =
      FillArea(i64{r.Left} + origin_.X, i64{r.Top} + origin_.Y, i64{r.Right} + origin_.X,
               i64{r.Bottom} + origin_.Y, PixelOf(brush_.Color()), pmCopy, brush_.Style());
  if (!touched.IsEmpty()) Notify(touched);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Require();
  if (surface_ == nullptr) return;
  i64 l = i64{std::min(x1, x2)} + origin_.X, r = i64{std::max(x1, x2)} + origin_.X;
  i64 t = i64{std::min(y1, y2)} + origin_.Y, b = i64{std::max(y1, y2)} + origin_.Y;
  if (l == r || t == b) return;
  const TPenMode mode = pen_.Mode();
  const std::uint32_t brush_pixel = PixelOf(brush_.Color());
  const TBrushStyle brush_style = brush_.Style();

  if (pen_.Style() == psClear) {
    // Without an outline the inside reaches the top and left edges, but still not the right
    // column and bottom row: the classic rectangle that is one pixel smaller.
    TRect touched = FillArea(l, t, r - 1, b - 1, brush_pixel, mode, brush_style);
    if (!touched.IsEmpty()) Notify(touched);
    return;
  }

  // The outline is a frame centred on the path from (l, t) to (r − 1, b − 1); psInsideFrame
  // keeps a wide frame inside the rectangle.
  const i64 w = pen_.Width(), half = w / 2;
  i64 ol = l - half, ot = t - half, or_ = r - 1 - half + w, ob = b - 1 - half + w;
  if (pen_.Style() == psInsideFrame) {
    ol = l;
    ot = t;
    or_ = r;
    ob = b;
  }
  i64 il = ol + w, it = ot + w, ir = or_ - w, ib = ob - w;
  TRect touched;
  if (il < ir && it < ib) touched = FillArea(il, it, ir, ib, brush_pixel, mode, brush_style);

  const Pattern pattern = w == 1 ? PatternOf(pen_.Style()) : Pattern{};
  if (pattern.period != 0 && r - l > 2 && b - t > 2) {
    // Styled outline: one path around, the pattern running on from edge to edge.
    i64 phase = 0;
    auto edge = [&](i64 ax, i64 ay, i64 bx, i64 by) {
      touched = Union(touched, StrokeLine(ax, ay, bx, by, phase));
      phase += std::max(bx > ax ? bx - ax : ax - bx, by > ay ? by - ay : ay - by);
    };
    edge(l, t, r - 1, t);
    edge(r - 1, t, r - 1, b - 1);
    edge(r - 1, b - 1, l, b - 1);
    edge(l, b - 1, l, t);
  } else {
    const std::uint32_t pen_pixel = PixelOf(pen_.Color());
    if (il >= ir || it >= ib) {
      touched = Union(touched, FillArea(ol, ot, or_, ob, pen_pixel, mode, bsSolid));
    } else {
      // Four bands that do not overlap, so raster operations such as pmXor hit each pixel once.
      touched = Union(touched, FillArea(ol, ot, or_, it, pen_pixel, mode, bsSolid));
      touched = Union(touched, FillArea(ol, ib, or_, ob, pen_pixel, mode, bsSolid));
      touched = Union(touched, FillArea(ol, it, il, ib, pen_pixel, mode, bsSolid));
      touched = Union(touched, FillArea(ir, it, or_, ib, pen_pixel, mode, bsSolid));
    }
  }
  if (!touched.IsEmpty()) Notify(touched);
}

void TCanvas::Draw(int x, int y, const TGraphic* graphic) {
  if (graphic == nullptr || graphic->Empty()) return;
  Require();
  if (surface_ == nullptr || area_.IsEmpty()) return;
  TRect touched = graphic->DrawOn(*this, x, y);
  if (!touched.IsEmpty()) Notify(touched);
}

TFontFace& TCanvas::CurrentFace() {
  const unsigned generation = FontEngine::Generation();
  if (face_ != nullptr && face_generation_ == generation && face_revision_ == font_.FaceRevision())
    return *face_;
  face_ = &FontEngine::Face(font_);
  face_revision_ = font_.FaceRevision();
  face_generation_ = generation;
  return *face_;
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  Require();
  TFontFace& face = CurrentFace();
  TextOutIn(face, x, y, text, face.Run(text));
}

const TFontFace* TCanvas::FontFace() {
  Require();
  return &CurrentFace();
}

std::shared_ptr<const TTextRun> TCanvas::TextRun(std::string_view text) {
  Require();
  return CurrentFace().Run(text);
}

void TCanvas::TextOut(int x, int y, const std::shared_ptr<const TTextRun>& run) {
  Require();
  TFontFace& face = CurrentFace();
  if (run == nullptr) {
    TextOutIn(face, x, y, std::string_view(), nullptr);
    return;
  }
  if (run->Face != &face) {
    TextOutIn(face, x, y, run->Text, face.Run(run->Text));
    return;
  }
  if (brush_.Style() != bsSolid && !face.Underline() && !face.StrikeOut()) {
    // The usual case, a clear brush and a plain face: the layout's pixels and nothing else.
    const TRect ink = PutRun(run, i64{x} + origin_.X, i64{y} + origin_.Y, PixelOf(font_.Color()));
    if (!ink.IsEmpty()) {
      pen_pos_ = TPoint{Saturate(i64{x} + run->Width), y};
      Notify(ink);
      return;
    }
  }
  TextOutIn(face, x, y, run->Text, run);
}

TRect TCanvas::PutRun(const std::shared_ptr<const TTextRun>& run, i64 left, i64 top,
                      std::uint32_t pixel) {
  if (surface_ == nullptr || run->InkLeft >= run->InkRight) return TRect{};
  const i64 il = left + run->InkLeft, it = top + run->InkTop;
  const i64 ir = left + run->InkRight, ib = top + run->InkBottom;
  if (il < area_.Left || ir > area_.Right || it < area_.Top || ib > area_.Bottom) return TRect{};
  const TRect ink = Box(il, it, ir, ib);
  // On a picture still being composed the set joins its list of paints, which keeps it.
  if (!surface_->DeferDots(ink, std::shared_ptr<const TPixelSet>(run, &run->Ink), pixel)) {
    surface_->Prepare(ink);
    run->Ink.Put(surface_->RawRow(static_cast<int>(it)) + il, surface_->Stride(), pixel);
  }
  return ink;
}

void TCanvas::TextOutIn(TFontFace& face, int x, int y, std::string_view text,
                        const std::shared_ptr<const TTextRun>& run) {
  const i64 width = run != nullptr ? run->Width : face.TextWidth(text);
  pen_pos_ = TPoint{Saturate(i64{x} + width), y};
  if (surface_ == nullptr || area_.IsEmpty()) return;

  const i64 left = i64{x} + origin_.X, top = i64{y} + origin_.Y;
  const i64 baseline = top + face.Ascent();
  TRect touched;
  if (brush_.Style() == bsSolid)
    touched = FillArea(left, top, left + width, top + face.CellHeight(), PixelOf(brush_.Color()),
                       pmCopy, bsSolid);

  const std::uint32_t pixel = PixelOf(font_.Color());
  const i64 L = area_.Left, T = area_.Top, R = area_.Right, B = area_.Bottom;
  if (run != nullptr) {
    // Wholly visible: the text's pixels as one set.
    if (const TRect ink = PutRun(run, left, top, pixel); !ink.IsEmpty()) {
      DecorateText(face, left, baseline, width, pixel, Union(touched, ink));
      return;
    }
  }
  i64 pen = left;
  const i64 reach = R + 2 * i64{face.PixelSize()} + 64;  // no left bearing reaches further back
  for (char c : text) {
    if (pen >= reach) break;  // the rest lies right of the clip
    const TGlyph& g = face.Glyph(static_cast<unsigned char>(c));
    const i64 gx = pen + g.Left, gy = baseline - g.Top;
    pen += g.Advance;
    if (g.InkLeft >= g.InkRight) continue;  // nothing to set
    const i64 il = gx + g.InkLeft, it = gy + g.InkTop, ir = gx + g.InkRight, ib = gy + g.InkBottom;
    if (il >= R || ir <= L || it >= B || ib <= T) continue;
    if (il >= L && ir <= R && it >= T && ib <= B) {
      // Wholly visible, as nearly every glyph is.
      const TRect ink = Box(il, it, ir, ib);
      touched = Union(touched, ink);
      // On a picture still being composed the glyph joins its list of paints.
      if (surface_->DeferDots(ink, g.Ink, pixel)) continue;
      surface_->Prepare(ink);
      g.Ink.Put(surface_->RawRow(static_cast<int>(it)) + il, surface_->Stride(), pixel);
      continue;
    }
    const i64 vl = std::max(il, L), vt = std::max(it, T), vr = std::min(ir, R),
              vb = std::min(ib, B);
    surface_->Prepare(Box(vl, vt, vr, vb));
    // Cut: only the pixels set count as touched, which may be none.
    i64 bl = vr, bt = vb, br = vl, bb = vt;
    for (const TGlyphPixel& p : g.Ink.Pixels()) {
      const i64 x = il + p.X, y = it + p.Y;
      if (x < vl || x >= vr || y < vt || y >= vb) continue;
      surface_->RawRow(static_cast<int>(y))[x] = pixel;
      bl = std::min(bl, x), br = std::max(br, x + 1), bt = std::min(bt, y),
      bb = std::max(bb, y + 1);
    }
    if (bl < br) touched = Union(touched, Box(bl, bt, br, bb));
  }
  DecorateText(face, left, baseline, width, pixel, touched);
}

void TCanvas::DecorateText(TFontFace& face, i64 left, i64 baseline, i64 width, std::uint32_t pixel,
                           TRect touched) {
  if (face.Underline())
    touched = Union(
        touched, FillArea(left, baseline + 1, left + width, baseline + 2, pixel, pmCopy, bsSolid));
  if (face.StrikeOut()) {
    const i64 row = baseline - (face.Ascent() + 1) / 3;
    touched = Union(touched, FillArea(left, row, left + width, row + 1, pixel, pmCopy, bsSolid));
  }
  if (!touched.IsEmpty()) Notify(touched);
}

int TCanvas::TextWidth(std::string_view text) {
  Require();
  return Saturate(CurrentFace().TextWidth(text));
}

int TCanvas::TextHeight(std::string_view) {
  Require();
  return CurrentFace().CellHeight();
}

TColor TCanvas::Pixels(int x, int y) {
  Require();
  if (surface_ == nullptr) return -1;
  const i64 sx = i64{x} + origin_.X, sy = i64{y} + origin_.Y;
  if (sx < area_.Left || sx >= area_.Right || sy < area_.Top || sy >= area_.Bottom) return -1;
  surface_->Prepare(Box(sx, sy, sx + 1, sy + 1));
  return PixelToColor(surface_->RawRow(static_cast<int>(sy))[sx]);
}

void TCanvas::SetPixels(int x, int y, TColor color) {
  Require();
  if (surface_ == nullptr) return;
  const i64 sx = i64{x} + origin_.X, sy = i64{y} + origin_.Y;
  if (sx < area_.Left || sx >= area_.Right || sy < area_.Top || sy >= area_.Bottom) return;
  const TRect box = Box(sx, sy, sx + 1, sy + 1);
  if (!surface_->DeferFill(box, PixelOf(color))) {
    surface_->Cover(box);
    surface_->RawRow(static_cast<int>(sy))[sx] = PixelOf(color);
  }
  Notify(Box(sx, sy, sx + 1, sy + 1));
}

}  // namespace ui
