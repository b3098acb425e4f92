// A block of 32-bit pixels (0x00RRGGBB), row after row, top row first. Rows start Stride()
// pixels apart, which for wide rows is a little more than their width (see Stride).
//
// Sizing a surface fills it lazily: the new pixels are "pending" their fill colour, kept as a
// few rectangles, until something reads or draws them. Most drawings overwrite their whole
// bitmap with a background first, so the fill is mostly never written at all.
//
// A surface that has only been sized and then painted opaquely (solid rectangles, lines and
// pixels in the copy mode, copies of other surfaces) or given the pixels of a text defers those
// paints too: it keeps them as a list. An off-screen picture made on every drawing is painted once
// and copied once; copied elsewhere, its list is painted straight into the target (ComposeInto), so
// its pixels are written once instead of twice. Anything else (a read, another kind of drawing)
// writes the list first, so every reader sees the same pixels as if each paint had been written at
// once.
//
// Row, Data and Pixel complete whatever is pending first; drawing code that knows which pixels
// it touches uses Prepare or Cover and then the raw rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/graphics/PixelSet.h"
#include "ui/graphics/Types.h"

namespace ui {

class TSurface {
 public:
  TSurface() = default;
  TSurface(int width, int height, std::uint32_t fill = 0xFFFFFF) { Resize(width, height, fill); }
  TSurface(const TSurface& other);
  TSurface(TSurface&& other) noexcept;
  TSurface& operator=(const TSurface& other);
  TSurface& operator=(TSurface&& other) noexcept;
  ~TSurface();

  int Width() const { return width_; }
  // Pixels from the start of one row to the next: the width, or a little more for wide rows.
  int Stride() const { return stride_; }
  int Height() const { return height_; }
  // Sets a new size; every pixel becomes `fill`. Negative sizes count as 0.
  void Resize(int width, int height, std::uint32_t fill = 0xFFFFFF);

  // The pixels, with everything pending completed.
  std::uint32_t* Row(int y) {
    Prepare(TRect{0, 0, width_, height_});
    return RawRow(y);
  }
  const std::uint32_t* Row(int y) const {
    Settle();
    return RawRow(y);
  }
  std::uint32_t* Data() {
    Prepare(TRect{0, 0, width_, height_});
    return pixels_;
  }
  const std::uint32_t* Data() const {
    Settle();
    return pixels_;
  }
  std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }

  // For drawing code. Prepare completes what is pending wherever it meets `area` (which is then
  // ready to be read or changed); Cover forgets the pending fill inside `area`, which the caller
  // is about to overwrite wholly. Either way the raw rows are then valid inside `area`.
  void Prepare(const TRect& area) {
    if (NeedsCare()) PrepareSlow(area);
  }
  void Cover(const TRect& area) {
    if (NeedsCare()) CoverSlow(area);
  }
  std::uint32_t* RawRow(int y) { return pixels_ + static_cast<std::size_t>(y) * stride_; }
  const std::uint32_t* RawRow(int y) const {
    return pixels_ + static_cast<std::size_t>(y) * stride_;
  }
  bool HasPending() const { return pending_count_ != 0 || !paints_.empty(); }

  // Deferred paints. Each records an opaque paint of `area` (inside the surface) and returns
  // true, or returns false when this surface no longer defers: the caller then paints itself.
  // A fill of one pixel value:
  bool DeferFill(const TRect& area, std::uint32_t pixel) {
    if (!deferring_) return false;
    // Mostly a bar or an edge over a background already in the list: room is kept for it. (A
    // paint over everything, which makes the list before it moot, is seen when the room is full.)
    if (pending_count_ == 0 && paints_.HasRoom()) {
      paints_.AppendFill(area, pixel);
      return true;
    }
    return DeferPaint(Paint::Fill(area, pixel));
  }
  // A copy of `source`'s pixels, (x, y) of this surface taking (x + dx, y + dy) of the source.
  // The source is another surface; before it changes, is resized, moved or freed, it writes
  // the lists that copy from it, so a list always copies what the source held when recorded.
  bool DeferCopy(const TRect& area, const TSurface& source, int dx, int dy);
  // A set of single pixels of one value (a glyph's ink), its corner at the top-left of `area`,
  // which holds them all and lies inside the surface. Not opaque: the pixels between them stay
  // as they were. The set must outlive the list, as the font engine's glyphs (kept for the life
  // of the process) do.
  bool DeferDots(const TRect& area, const TPixelSet& set, std::uint32_t pixel) {
    if (!deferring_) return false;
    if (paints_.HasRoom()) {
      paints_.AppendDots(area, set, pixel);
      return true;
    }
    return DeferPaint(Paint::Dots(area, set, pixel));
  }
  // The same for a shared set, which the list keeps alive until it is written or dropped.
  bool DeferDots(const TRect& area, std::shared_ptr<const TPixelSet> set, std::uint32_t pixel);
  // True while paints are recorded instead of written.
  bool Deferring() const { return deferring_; }
  // True while paints wait in the list.
  bool Deferred() const { return !paints_.empty(); }
  // Writes this surface's pixels into `box` of `target` (already prepared or covered there),
  // target (x, y) taking this surface's (x + dx, y + dy): from the list, without writing it
  // here, when paints are deferred.
  void ComposeInto(TSurface& target, const TRect& box, int dx, int dy) const;

 private:
  static constexpr int kMaxPending = 8;
  static constexpr int kSmallPending = 16;  // pixels; a pending rectangle this small is filled
  static constexpr std::size_t kMaxPaints = 4096;

  // A fill of `area` with one pixel value, a copy into it from another surface, or a set of
  // single pixels inside it.
  struct Paint {
    enum Kind : std::uint8_t { kFill, kCopy, kDots };
    struct CopyFrom {
      const TSurface* source;
      int dx, dy;
    };
    struct DotSet {
      const TPixelSet* set;
    };

    TRect area;
    std::uint32_t pixel;  // fills and dots
    Kind kind;
    union {
      CopyFrom copy;
      DotSet dots;
    };

    static Paint Fill(const TRect& area, std::uint32_t pixel) {
      Paint p{area, pixel, kFill, {}};
      return p;
    }
    static Paint Copy(const TRect& area, const TSurface& source, int dx, int dy) {
      Paint p{area, 0, kCopy, {}};
      p.copy = CopyFrom{&source, dx, dy};
      return p;
    }
    static Paint Dots(const TRect& area, const TPixelSet& set, std::uint32_t pixel) {
      Paint p{area, pixel, kDots, {}};
      p.dots = DotSet{&set};
      return p;
    }
  };

  // The paints in order: the first `count` of `store`, whose every element exists, so that
  // appending within its room is a store and an increment (a graph records a paint per bar).
  struct PaintList {
    std::vector<Paint> store;
    std::size_t count = 0;
    std::vector<std::shared_ptr<const TPixelSet>> kept;  // the shared sets the paints name

    bool empty() const { return count == 0; }
    std::size_t size() const { return count; }
    bool HasRoom() const { return count < store.size(); }
    void Append(const Paint& p) { store[count++] = p; }  // with room only
    // The same, written field by field into the slot: a paint built elsewhere and copied whole
    // would be read back in wider pieces than it was written, which stalls on every bar.
    void AppendFill(const TRect& area, std::uint32_t pixel) {
      Paint& p = store[count++];
      p.area = area;
      p.pixel = pixel;
      p.kind = Paint::kFill;
    }
    void AppendDots(const TRect& area, const TPixelSet& set, std::uint32_t pixel) {
      Paint& p = store[count++];
      p.area = area;
      p.pixel = pixel;
      p.kind = Paint::kDots;
      p.dots.set = &set;
    }
    void push_back(const Paint& p) {
      if (!HasRoom()) Grow();
      Append(p);
    }
    void pop_back() { --count; }
    void clear() {
      count = 0;
      kept.clear();
    }
    const Paint* begin() const { return store.data(); }
    const Paint* end() const { return store.data() + count; }
    void Grow();
  };

  bool Whole(const TRect& a) const {
    return a.Left <= 0 && a.Top <= 0 && a.Right >= width_ && a.Bottom >= height_;
  }
  bool NeedsCare() const { return pending_count_ != 0 || deferring_ || !borrowers_.empty(); }
  void Settle() const {
    if (pending_count_ != 0 || !paints_.empty()) SettleSlow();
    deferring_ = false;
  }
  void SettleSlow() const;
  // The pending fill and the list into `box` of rows `stride` pixels long, (x, y) there taking
  // this surface's (x + dx, y + dy).
  void PaintInto(std::uint32_t* pixels, std::size_t stride, const TRect& box, int dx, int dy) const;
  void PrepareSlow(const TRect& area);
  void CoverSlow(const TRect& area);
  void FillPending(const TRect& r) const;
  bool DeferPaint(const Paint& paint);
  // Cuts `area` out of the pending fill while deferring; leaves the set as it is when the cut
  // would take more rectangles than it holds.
  void CutPendingDeferred(const TRect& area);
  // Before this surface's pixels change: the lists that copy from it are written.
  void ReleaseBorrowers() const {
    if (!borrowers_.empty()) SettleBorrowers();
  }
  void SettleBorrowers() const;
  // Forgets the list without writing it.
  void DropPaints() const;
  // Lists' storage, kept per thread for the next surface: most lists live for one drawing.
  static void TakeSparePaints(PaintList& into);
  static void GiveSparePaints(PaintList& from);
  void Release();

  int width_ = 0;
  int stride_ = 0;
  int height_ = 0;
  // Owned; comes from and goes back to a small pool of released blocks, so that a bitmap made
  // and dropped on every drawing reuses the same memory instead of allocating it anew.
  std::uint32_t* pixels_ = nullptr;
  std::size_t capacity_ = 0;  // pixels
  // Completing what is pending changes no observable pixel, so it may happen on a const surface.
  mutable std::uint32_t fill_ = 0xFFFFFF;
  mutable int pending_count_ = 0;
  mutable TRect pending_[kMaxPending];  // disjoint, inside the surface; painted before the list
  mutable bool deferring_ = false;      // from sizing until the first paint that is not deferred
  mutable PaintList paints_;
  mutable std::vector<const TSurface*> borrowers_;  // surfaces whose lists copy from this one
  static constexpr int kMaxSources = 4;
  mutable int source_count_ = 0;  // the surfaces this one's list copies from
  mutable const TSurface* sources_[kMaxSources] = {};
};

}  // namespace ui
