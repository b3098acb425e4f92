#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/graphics/PixelSet.h"

namespace ui {

class TFontFace;

/// The pixels a whole text sets in one face, laid out once and kept by the face, so
/// that a text drawn again (a description, a unit) is one set of pixels instead of a glyph at a
/// time. A face keeps a few dozen of them; a text is laid out only when it is asked for the
/// second time running in its slot, so texts that change on every drawing cost no layout.
///
/// Layouts are shared: a recording keeps the layouts it names alive, so the cache may replace
/// one at any time. Used on the user-interface thread only, like the font engine.
struct TTextLayout {
  std::string Text;        ///< The text laid out, UTF-8.
  std::int64_t Width = 0;  ///< The sum of the advances.
  ///@{
  /// The smallest box holding every set pixel, relative to the text's top-left corner (the
  /// corner TextOut is given); empty for a text without ink.
  int InkLeft = 0, InkTop = 0, InkRight = 0, InkBottom = 0;
  ///@}
  /// Relative to (InkLeft, InkTop); never null. Shared on its own, so that a recording that
  /// names it keeps it without a count on the whole layout at every drawing.
  std::shared_ptr<const TPixelSet> Ink;
};

/// A face's kept layouts of texts: 64 slots by the text's hash.
class TTextLayoutCache {
 public:
  /// Texts longer than this (in bytes) are not kept: they are drawn glyph by glyph.
  static constexpr std::size_t kMaxText = 64;
  /// Nor are texts that set more pixels; a face's table so holds at most about 1.5 MB.
  static constexpr std::size_t kMaxPixels = 2048;

  /// The kept layout of `text` in `face`, or null: the first time a text is asked for in its
  /// slot, or when it is too large to keep.
  const std::shared_ptr<const TTextLayout>& Find(TFontFace& face, std::string_view text);

 private:
  static constexpr std::size_t kSlots = 64;
  struct Slot {
    std::size_t hash = 0;
    std::shared_ptr<const TTextLayout> layout;
    std::size_t asked = 0;  ///< hash of the last text asked for here that had no layout
    bool refused = false;   ///< that text was too large to keep: it is not laid out again
  };
  std::array<Slot, kSlots> slots_;
};

/// The layout of `text` in `face`; null when it is too large to keep.
std::shared_ptr<const TTextLayout> LayOutText(TFontFace& face, std::string_view text);

}  // namespace ui
