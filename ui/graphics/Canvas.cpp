#include "ui/graphics/Canvas.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "rtl/Utf8.h"
#include "ui/graphics/FontEngine.h"
#include "ui/graphics/Graphic.h"

namespace ui {
namespace {

using i64 = std::int64_t;
using i128 = __int128;

inline std::int32_t Saturate(i64 v) {
  return static_cast<std::int32_t>(std::clamp<i64>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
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
  // The four patterns are neighbours in the enumeration.
  static_assert(static_cast<int>(psDashDotDot) - static_cast<int>(psDash) == 3);
  return static_cast<unsigned>(style) - static_cast<unsigned>(psDash) < 4;
}

i128 CeilDiv(i128 n, i128 d) {  // d > 0
  return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

// A box already cut to the raster, so it fits 32 bits.
inline TRect Box(i64 left, i64 top, i64 right, i64 bottom) {
  return TRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
               static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
}

// Single pixels for the raster, passed on a batch at a time.
class PointBatch {
 public:
  PointBatch(TRaster& raster, std::uint32_t pixel, TPenMode mode)
      : raster_(raster), pixel_(pixel), mode_(mode) {}
  ~PointBatch() = default;
  void Add(i64 x, i64 y) {
    points_.at[count_++] = TPoint{static_cast<int>(x), static_cast<int>(y)};
    if (count_ == kSize) Flush();
  }
  void Flush() {
    if (count_ != 0) raster_.Plot(std::span<const TPoint>(points_.at, count_), pixel_, mode_);
    count_ = 0;
  }

 private:
  static constexpr std::size_t kSize = 64;
  TRaster& raster_;
  std::uint32_t pixel_;
  TPenMode mode_;
  std::size_t count_ = 0;
  // Left unset until written: a line of a few pixels zeroes no room for 64.
  union Points {
    Points() {}
    TPoint at[kSize];
  } points_;
};

}  // namespace

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

void TCanvas::SetTargetSlow(TRaster* raster, TPoint origin, TRect clip) {
  raster_ = raster;
  origin_ = origin;
  area_ = raster != nullptr ? clip : TRect{};
  VANTREL_ASSERT(raster == nullptr || area_.IsEmpty() ||
                 (area_.Left >= 0 && area_.Top >= 0 && area_.Right <= raster->Width() &&
                  area_.Bottom <= raster->Height()));
  if (area_.IsEmpty()) {
    area_ = clip_ = TRect{};
    return;
  }
  // A far-away origin can put the clip beyond 32-bit canvas coordinates; no canvas coordinate
  // reaches further, so saturating loses nothing.
  clip_ = TRect{Saturate(i64{area_.Left} - origin.X), Saturate(i64{area_.Top} - origin.Y),
                Saturate(i64{area_.Right} - origin.X), Saturate(i64{area_.Bottom} - origin.Y)};
}

TRect TCanvas::FillBox(i64 left, i64 top, i64 right, i64 bottom, std::uint32_t pixel, TPenMode mode,
                       TBrushStyle style) {
  if (style == bsClear || mode == pmNop) return TRect{};
  const TRect box = Visible(left, top, right, bottom);
  if (!box.IsEmpty()) raster_->Fill(box, pixel, mode, style);
  return box;
}

// A straight line of a solid pen (bars, edges): the steps from the start towards the end point,
// which is not drawn, are one box; a wide pen's band across it too. Kept apart from the stepped
// line, whose frame would cost the far more common straight one more than its own work.
inline TRect TCanvas::StraightBox(i64 x0, i64 y0, i64 x1, i64 y1) const {
  const int width = pen_.Width();  // at least 1
  const bool vertical = x0 == x1;
  const i64 a = vertical ? y0 : x0, b = vertical ? y1 : x1, m = vertical ? x0 : y0;
  const i64 lo = b > a ? a : b + 1, hi = b > a ? b : a + 1;
  const i64 from = m - (width >> 1), to = from + width;
  return vertical ? Visible(from, lo, to, hi) : Visible(lo, from, hi, to);
}

inline bool TCanvas::DrawsStraight(i64 x0, i64 y0, i64 x1, i64 y1) const {
  return (x0 == x1) != (y0 == y1) && (pen_.Width() > 1 || !Patterned(pen_.Style()));
}

// Steps the pixels of the line from (x0, y0) towards (x1, y1), the end point excluded: along
// the major axis step t goes from 0 to n − 1; the minor coordinate advances by
// q(t) = floor((2·t·d + n) / (2·n)), the exact line position rounded with halves away from the
// start (the classic Bresenham choice). The visible range of t is computed first, so a line
// across the whole 32-bit plane costs no more than the pixels it leaves on the raster.
// Straight lines of a solid or wide pen are one box, which LineTo fills itself.
TRect TCanvas::Line(i64 x0, i64 y0, i64 x1, i64 y1, i64 phase) {
  VANTREL_ASSERT(!DrawsStraight(x0, y0, x1, y1));
  const int width = pen_.Width();
  const i64 dx = x1 - x0, dy = y1 - y0;
  const i64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const i64 n = std::max(adx, ady);
  if (n == 0 || area_.IsEmpty()) return TRect{};
  const bool xmajor = adx >= ady;
  const bool band = width > 1;
  const i64 half = width / 2;  // a band covers minor positions [m − half, m − half + width)
  const Pattern pattern = band ? Pattern{} : PatternOf(pen_.Style());
  const TPenMode mode = pen_.Mode();
  const std::uint32_t pen_pixel = ColorToPixel(pen_.Color());

  const i64 m0 = xmajor ? x0 : y0, n0 = xmajor ? y0 : x0;
  const i64 sM = (xmajor ? dx : dy) > 0 ? 1 : -1;
  const i64 sm = (xmajor ? dy : dx) >= 0 ? 1 : -1;
  const i64 d = xmajor ? ady : adx;
  const i64 Mlo = xmajor ? area_.Left : area_.Top, Mhi = xmajor ? area_.Right : area_.Bottom;
  const i64 mlo = xmajor ? area_.Top : area_.Left, mhi = xmajor ? area_.Bottom : area_.Right;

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
  const i64 Ma = m0 + sM * ta, Mb = m0 + sM * tb;
  const i64 Mmin = std::min(Ma, Mb), Mmax = std::max(Ma, Mb) + 1;

  const i64 elo = band ? mlo + half - width + 1 : mlo;  // minor positions whose band is visible
  const i64 ehi = band ? mhi + half : mhi;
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
  const bool gaps_filled = pattern.period != 0 && brush_.Style() == bsSolid;
  PointBatch on(*raster_, pen_pixel, mode), gaps(*raster_, ColorToPixel(brush_.Color()), mode);

  const i64 q_first = q;
  for (i64 t = ta; t <= tb; ++t) {
    const i64 M = m0 + sM * t;
    const i64 m = n0 + sm * q;
    if (band) {
      const i64 from = std::max(m - half, mlo), to = std::min(m - half + width, mhi);
      if (from < to)
        raster_->Fill(xmajor ? Box(M, from, M + 1, to) : Box(from, M, to, M + 1), pen_pixel, mode,
                      bsSolid);
    } else {
      const i64 x = xmajor ? M : m, y = xmajor ? m : M;
      const bool lit = pattern.period == 0 || ((pattern.on >> ((t + phase) % pattern.period)) & 1);
      if (lit)
        on.Add(x, y);
      else if (gaps_filled)
        gaps.Add(x, y);
    }
    r += two_d;
    if (r >= two_n) {
      r -= two_n;
      ++q;
    }
  }
  on.Flush();
  gaps.Flush();
  const i64 ma = n0 + sm * q_first, mb = n0 + sm * q_of(tb);
  i64 mmin = std::min(ma, mb), mmax = std::max(ma, mb) + 1;
  if (band) {
    mmin = std::max(mmin - half, mlo);
    mmax = std::min(mmax - half + width - 1, mhi);
  }
  return xmajor ? Box(Mmin, mmin, Mmax, mmax) : Box(mmin, Mmin, mmax, Mmax);
}

void TCanvas::LineTo(int x, int y) {
  RequireTarget();
  const TPoint from = pen_pos_;
  pen_pos_ = TPoint{x, y};
  if (raster_ == nullptr || pen_.Style() == psClear || pen_.Mode() == pmNop) return;
  const i64 x0 = i64{from.X} + origin_.X, y0 = i64{from.Y} + origin_.Y;
  const i64 x1 = i64{x} + origin_.X, y1 = i64{y} + origin_.Y;
  if (!DrawsStraight(x0, y0, x1, y1)) {
    Touched(Line(x0, y0, x1, y1));
    return;
  }
  // The common line (bars, edges) in place: the box the raster is given is the one reported,
  // not a copy of it made after the raster's call.
  const TRect box = StraightBox(x0, y0, x1, y1);
  if (box.IsEmpty()) return;
  raster_->Fill(box, ColorToPixel(pen_.Color()), pen_.Mode(), bsSolid);
  Touched(box);
}

void TCanvas::FillRect(const TRect& r) {
  RequireTarget();
  if (raster_ == nullptr) return;
  Touched(FillBox(i64{r.Left} + origin_.X, i64{r.Top} + origin_.Y, i64{r.Right} + origin_.X,
                  i64{r.Bottom} + origin_.Y, ColorToPixel(brush_.Color()), pmCopy, brush_.Style()));
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  RequireTarget();
  if (raster_ == nullptr) return;
  i64 l = i64{std::min(x1, x2)} + origin_.X, r = i64{std::max(x1, x2)} + origin_.X;
  i64 t = i64{std::min(y1, y2)} + origin_.Y, b = i64{std::max(y1, y2)} + origin_.Y;
  if (l == r || t == b) return;
  const TPenMode mode = pen_.Mode();
  const std::uint32_t brush_pixel = ColorToPixel(brush_.Color());
  const TBrushStyle brush_style = brush_.Style();

  if (pen_.Style() == psClear) {
    // Without an outline the inside reaches the top and left edges, but still not the right
    // column and bottom row: the classic rectangle that is one pixel smaller.
    Touched(FillBox(l, t, r - 1, b - 1, brush_pixel, mode, brush_style));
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
  if (il < ir && it < ib) touched = FillBox(il, it, ir, ib, brush_pixel, mode, brush_style);

  const Pattern pattern = w == 1 ? PatternOf(pen_.Style()) : Pattern{};
  if (pattern.period != 0 && r - l > 2 && b - t > 2) {
    // Styled outline: one path around, the pattern running on from edge to edge.
    i64 phase = 0;
    auto edge = [&](i64 ax, i64 ay, i64 bx, i64 by) {
      touched = Union(touched, Line(ax, ay, bx, by, phase));
      phase += std::max(bx > ax ? bx - ax : ax - bx, by > ay ? by - ay : ay - by);
    };
    edge(l, t, r - 1, t);
    edge(r - 1, t, r - 1, b - 1);
    edge(r - 1, b - 1, l, b - 1);
    edge(l, b - 1, l, t);
  } else {
    const std::uint32_t pen_pixel = ColorToPixel(pen_.Color());
    if (il >= ir || it >= ib) {
      touched = Union(touched, FillBox(ol, ot, or_, ob, pen_pixel, mode, bsSolid));
    } else {
      // Four bands that do not overlap, so raster operations such as pmXor hit each pixel once.
      touched = Union(touched, FillBox(ol, ot, or_, it, pen_pixel, mode, bsSolid));
      touched = Union(touched, FillBox(ol, ib, or_, ob, pen_pixel, mode, bsSolid));
      touched = Union(touched, FillBox(ol, it, il, ib, pen_pixel, mode, bsSolid));
      touched = Union(touched, FillBox(ir, it, or_, ib, pen_pixel, mode, bsSolid));
    }
  }
  Touched(touched);
}

void TCanvas::Draw(int x, int y, const TGraphic* graphic) {
  if (graphic == nullptr || graphic->Empty()) return;
  RequireTarget();
  if (raster_ == nullptr) return;
  const i64 left = i64{x} + origin_.X, top = i64{y} + origin_.Y;
  const TRect box = Visible(left, top, left + graphic->Width(), top + graphic->Height());
  if (box.IsEmpty()) return;
  // Raster (x, y) takes the graphic's (x − left, y − top); both lie within 32 bits of the box.
  graphic->DrawOn(*raster_, box, static_cast<int>(-left), static_cast<int>(-top));
  Touched(box);
}

TFontFace& TCanvas::CurrentFace() {
  const unsigned generation = TFontEngine::Generation();
  if (face_ != nullptr && face_generation_ == generation && face_revision_ == font_.FaceRevision())
    return *face_;
  face_ = &TFontEngine::Face(font_);
  face_revision_ = font_.FaceRevision();
  face_generation_ = generation;
  return *face_;
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  RequireTarget();
  TFontFace& face = CurrentFace();
  // A text drawn again lands as one set of pixels, from the face's layout of it, which knows
  // its width too.
  const std::shared_ptr<const TTextLayout>& layout = face.Layout(text);
  const i64 width = layout != nullptr ? layout->Width : face.TextWidth(text);
  pen_pos_ = TPoint{Saturate(i64{x} + width), y};
  if (raster_ == nullptr || area_.IsEmpty()) return;

  const i64 left = i64{x} + origin_.X, top = i64{y} + origin_.Y;
  const i64 baseline = top + face.Ascent();
  TRect touched;
  if (brush_.Style() == bsSolid)
    touched = FillBox(left, top, left + width, top + face.CellHeight(),
                      ColorToPixel(brush_.Color()), pmCopy, bsSolid);

  const std::uint32_t pixel = ColorToPixel(font_.Color());
  const i64 L = area_.Left, T = area_.Top, R = area_.Right, B = area_.Bottom;
  auto inside = [&](i64 il, i64 it, i64 ir, i64 ib) {
    return il >= L && ir <= R && it >= T && ib <= B;
  };
  // The layout's pixels at once when they lie wholly inside the clip.
  if (layout != nullptr && layout->InkLeft < layout->InkRight &&
      inside(left + layout->InkLeft, top + layout->InkTop, left + layout->InkRight,
             top + layout->InkBottom)) {
    const TRect ink = Box(left + layout->InkLeft, top + layout->InkTop, left + layout->InkRight,
                          top + layout->InkBottom);
    raster_->Dots(ink, TPoint{ink.Left, ink.Top}, layout->Ink, pixel);
    touched = Union(touched, ink);
  } else if (layout == nullptr || layout->InkLeft < layout->InkRight) {
    i64 pen = left;
    const i64 reach = R + 2 * i64{face.PixelSize()} + 64;  // no left bearing reaches further back
    for (std::size_t at = 0; at < text.size() && pen < reach;) {
      const TGlyphRef g = face.Glyph(rtl::NextCodePoint(text, at));
      const i64 gx = pen + g->Left, gy = baseline - g->Top;
      pen += g->Advance;
      if (g->InkLeft >= g->InkRight) continue;  // nothing to set
      const i64 il = gx + g->InkLeft, it = gy + g->InkTop, ir = gx + g->InkRight,
                ib = gy + g->InkBottom;
      if (il >= R || ir <= L || it >= B || ib <= T) continue;
      const std::shared_ptr<const TPixelSet> set(g, &g->Ink);
      if (inside(il, it, ir, ib)) {
        // Wholly visible, as nearly every glyph is.
        const TRect ink = Box(il, it, ir, ib);
        raster_->Dots(ink, TPoint{ink.Left, ink.Top}, set, pixel);
        touched = Union(touched, ink);
        continue;
      }
      // Cut: only the pixels set count as touched, which may be none.
      const TRect visible = Visible(il, it, ir, ib);
      i64 bl = visible.Right, bt = visible.Bottom, br = visible.Left, bb = visible.Top;
      for (const TGlyphPixel& p : g->Ink.Pixels()) {
        const i64 px = il + p.X, py = it + p.Y;
        if (px < visible.Left || px >= visible.Right || py < visible.Top || py >= visible.Bottom)
          continue;
        bl = std::min(bl, px), br = std::max(br, px + 1), bt = std::min(bt, py),
        bb = std::max(bb, py + 1);
      }
      if (bl >= br) continue;
      const TRect set_box = Box(bl, bt, br, bb);
      raster_->Dots(set_box, TPoint{static_cast<int>(il), static_cast<int>(it)}, set, pixel);
      touched = Union(touched, set_box);
    }
  }

  if (face.Underline())
    touched = Union(
        touched, FillBox(left, baseline + 1, left + width, baseline + 2, pixel, pmCopy, bsSolid));
  if (face.StrikeOut()) {
    const i64 row = baseline - (face.Ascent() + 1) / 3;
    touched = Union(touched, FillBox(left, row, left + width, row + 1, pixel, pmCopy, bsSolid));
  }
  Touched(touched);
}

int TCanvas::TextWidth(std::string_view text) {
  RequireTarget();
  return Saturate(CurrentFace().TextWidth(text));
}

int TCanvas::TextHeight(std::string_view) {
  RequireTarget();
  return CurrentFace().CellHeight();
}

TColor TCanvas::Pixels(int x, int y) {
  RequireTarget();
  if (raster_ == nullptr) return -1;
  const i64 sx = i64{x} + origin_.X, sy = i64{y} + origin_.Y;
  if (Visible(sx, sy, sx + 1, sy + 1).IsEmpty()) return -1;
  return PixelToColor(raster_->Read(static_cast<int>(sx), static_cast<int>(sy)));
}

void TCanvas::SetPixels(int x, int y, TColor color) {
  RequireTarget();
  if (raster_ == nullptr) return;
  const i64 sx = i64{x} + origin_.X, sy = i64{y} + origin_.Y;
  Touched(FillBox(sx, sy, sx + 1, sy + 1, ColorToPixel(color), pmCopy, bsSolid));
}

void TSurfaceCanvas::RequireTarget() {
  TSurface* surface = raster_.Surface();
  if (surface == nullptr) {
    SetTarget(nullptr, origin_, TRect{});
    return;
  }
  SetTarget(&raster_, origin_, Intersect(clip_, TRect{0, 0, surface->Width(), surface->Height()}));
}

}  // namespace ui
