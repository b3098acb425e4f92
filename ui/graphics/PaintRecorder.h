#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "rtl/Assert.h"
#include "ui/graphics/Raster.h"
#include "ui/graphics/SharedPixels.h"
#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"

namespace ui {

/// A picture, white at first, kept as the list of paints made on it rather than as pixels, and
/// replayed into another raster when it is shown. A picture composed off-screen and copied once
/// (a graph's bitmap on every drawing) is so written once, where it is shown, instead of into the
/// bitmap and then again by the copy; and its bitmap takes no pixel memory.
///
/// Recorded: solid fills in the copy mode, copies from shared sources, and the pixels of glyphs
/// and texts. Whatever a later opaque paint covers of the white start is not painted. Anything
/// else (another raster operation or brush, single pixels of a general line, a read) first
/// finishes the picture: writes it into the pixels it was started with, after which it is
/// painted there. Replaying a recording or its pixels gives the same pixels as painting each
/// paint at once would have.
///
/// The recording keeps the sources and pixel sets its paints name alive; the pixels it finishes
/// into (Start) must outlive it.
class TPaintRecorder final : public TRaster {
 public:
  /// More paints than this are not kept: the picture is finished and painted directly.
  static constexpr std::size_t kMaxPaints = std::size_t{1} << 16;

  /// Not recording: a 0 × 0 picture, to be started.
  TPaintRecorder() = default;
  /// A copy of what is recorded, to replay while the original changes; it finishes into the same
  /// pixels. Raises rtl::EOutOfMemory when the room for the paints cannot be had.
  TPaintRecorder(const TPaintRecorder& other);
  TPaintRecorder& operator=(const TPaintRecorder&) = delete;
  ~TPaintRecorder() override;

  /// Starts a picture of this size (negative sides count as 0), all white, to be finished into
  /// `into`, whose pixels it then replaces. Nothing is allocated for pixels; what was recorded
  /// before is dropped.
  void Start(int width, int height, TSharedPixels& into);
  /// Gives the picture a new size (negative sides count as 0): what was painted keeps its place,
  /// new pixels are white.
  void SetSize(int width, int height);
  /// From Start until the picture is finished or dropped.
  bool Recording() const { return recording_; }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  /// Recorded when it is a solid fill in the copy mode and there is room; anything else finishes
  /// the picture first.
  void Fill(const TRect& box, std::uint32_t pixel, TPenMode mode, TBrushStyle style) override {
    // A bar or an edge, mostly: with room kept for it, and no white left to cut or too small to
    // cut it, it is a store and an increment.
    if (mode == pmCopy && style == bsSolid && count_ < room_ && Recording() &&
        (white_count_ == 0 || box.Width() * box.Height() < kSmallCut) && !Whole(box)) {
      VANTREL_ASSERT(Inside(box));
      Paint& p = paints_[count_++];
      p.box = box;
      p.pixel = pixel;
      p.kind = Kind::kFill;
      return;
    }
    FillSlow(box, pixel, mode, style);
  }
  /// Finishes the picture first, then plots into its pixels.
  void Plot(std::span<const TPoint> points, std::uint32_t pixel, TPenMode mode) override;
  /// Recorded while there is room, the source kept alive with the recording; otherwise the
  /// picture is finished first.
  void Copy(const TRect& box, const std::shared_ptr<const TSurface>& source, int dx, int dy,
            bool keyed, std::uint32_t key) override;
  /// Recorded while there is room, the set kept alive with the recording; otherwise the picture
  /// is finished first.
  void Dots(const TRect& box, TPoint corner, const std::shared_ptr<const TPixelSet>& set,
            std::uint32_t pixel) override;
  /// Another picture's paints join this one's; a picture replayed into itself adds what it held.
  void Replay(const TPaintRecorder& picture, const TRect& box, int dx, int dy) override;
  /// Finishes the picture first, then reads its pixels.
  std::uint32_t Read(int x, int y) override;

  /// Paints `box` of `target` (inside it) from the picture, target (x, y) taking the picture's
  /// (x + dx, y + dy); the box may reach beyond the picture, which paints nothing there. The
  /// recording stays as it is.
  void ReplayInto(TSurfaceRaster& target, const TRect& box, int dx, int dy) const;
  /// Writes the picture into the pixels it was started with, sized to the picture, and stops
  /// recording; nothing when it is not recording. Raises rtl::EOutOfMemory, still recording and
  /// nothing changed, when the pixels cannot be had.
  void Finish();
  /// Stops recording without writing anything; the pixels it was started with stay as they are.
  void Drop();

 private:
  enum class Kind : std::uint8_t { kFill, kCopy, kCopyKeyed, kDots };
  struct Paint {
    TRect box;            ///< inside the picture
    TPoint at;            ///< a copy's offset into its source, a set's corner
    std::uint32_t pixel;  ///< a fill's or a set's value, a keyed copy's key
    Kind kind;
    const void* what;  ///< a copy's source, a set: kept alive by `kept_` when they have an owner
  };
  /// Room for paints, not initialised (Paint is a plain aggregate, written in place).
  struct FreeStore {
    void operator()(Paint* p) const { ::operator delete(p); }
  };
  using Store = std::unique_ptr<Paint[], FreeStore>;
  /// Raises rtl::EOutOfMemory.
  static Store NewStore(std::size_t room);
  static constexpr int kMaxWhite = 8;
  static constexpr std::int64_t kSmallCut = 64;  ///< pixels; smaller paints leave the white as is

  bool Whole(const TRect& box) const {
    return box.Left <= 0 && box.Top <= 0 && box.Right >= width_ && box.Bottom >= height_;
  }
  bool Inside(const TRect& box) const {
    return Recording() && !box.IsEmpty() && box.Left >= 0 && box.Top >= 0 && box.Right <= width_ &&
           box.Bottom <= height_;
  }
  void FillSlow(const TRect& box, std::uint32_t pixel, TPenMode mode, TBrushStyle style);
  /// Keeps the owner of what a paint names, when it has one.
  template <typename T>
  void Keep(const std::shared_ptr<const T>& owner);
  /// What a paint names, shared with its owner when it has one.
  template <typename T>
  std::shared_ptr<const T> Shared(const T* what) const;
  /// Into a surface, without a call through the raster interface per paint, or into any raster.
  template <typename Target>
  void PaintInto(Target& target, const TRect& box, int dx, int dy) const;

  /// Before a paint that covers `box` wholly is recorded: the white start and earlier paints
  /// there need no painting. Returns false when the list is full (the picture is then finished).
  bool Opaque(const TRect& box);
  /// Makes room for one more paint; false when the list is full. Raises rtl::EOutOfMemory with
  /// nothing changed.
  bool HasRoom() { return count_ < room_ || Grow(); }
  bool Grow();
  std::span<const Paint> Paints() const { return {paints_, count_}; }
  /// Records a paint, with room made.
  void Append(const TRect& box, TPoint at, std::uint32_t pixel, Kind kind, const void* what);
  /// The picture finished (when it was still recording), then the pixels it was finished into: a
  /// paint that arrives after the picture was finished, within the same drawing, lands there.
  TRaster& Finished();

  TSharedPixels* into_ = nullptr;
  bool recording_ = false;
  int width_ = 0;
  int height_ = 0;
  /// What is still white: a few disjoint rectangles; a paint that would cut them into more
  /// leaves them as they are.
  int white_count_ = 0;
  /// A list of them, left unset until written: a zeroed one would cost a string instruction each
  /// time one is made, on every new recorder and every opaque paint.
  union WhiteList {
    WhiteList() {}
    TRect at[kMaxWhite];
  } white_;
  /// The paints in order: the first count_ of room_ slots, left unset until a paint is written
  /// there, so that a recording costs no pass over its room. The first slots are held in place
  /// (a graph of the demonstration's size needs no more), the rest on the heap.
  static constexpr std::size_t kInPlace = 64;
  union InPlace {
    InPlace() {}
    Paint paints[kInPlace];
  } in_place_;
  Store heap_;
  Paint* paints_ = in_place_.paints;
  std::size_t room_ = kInPlace;
  std::size_t count_ = 0;
  /// The owners of what the paints name, each once (see Keep); the first few in place, as a
  /// drawing names one or two (its background picture, a text's layout).
  struct Owners {
    static constexpr std::size_t kInPlace = 4;
    std::array<std::shared_ptr<const void>, kInPlace> first;
    std::vector<std::shared_ptr<const void>> more;
    std::size_t count = 0;
    Owners() = default;
    /// Raises rtl::EOutOfMemory.
    Owners(const Owners& other);
    Owners& operator=(const Owners&) = delete;
    /// The owner kept for `what`, or null.
    const std::shared_ptr<const void>* Find(const void* what) const;
    /// Raises rtl::EOutOfMemory with nothing changed.
    void Add(const std::shared_ptr<const void>& owner);
    void Clear();
  };
  Owners kept_;
};

}  // namespace ui
