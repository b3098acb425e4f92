/// @file
/// The font engine: resolves a TFont to a font file (fontconfig, or a path given as the name),
/// rasterises its glyphs once in monochrome with hinting (FreeType) and keeps them, and the
/// layouts of texts drawn again and again, in a process-wide cache, so that measuring and drawing
/// text costs no FreeType call after the first use of a character. Texts are UTF-8, read as
/// rtl/Utf8.h reads them.
///
/// Like the rest of the class library this runs on the user-interface thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/graphics/GraphicsObjects.h"
#include "ui/graphics/PixelSet.h"
#include "ui/graphics/TextLayout.h"

namespace ui {

/// A rendered glyph: where its pixels lie relative to the pen on the baseline, and its advance.
/// Its set pixels are kept as a list, row by row, so that drawing a glyph is one loop of stores
/// with no branch per run of pixels.
struct TGlyph {
  int Advance = 0;  ///< Whole pixels the pen moves.
  int Left = 0;     ///< The first column, relative to the pen.
  int Top = 0;      ///< Rows above the baseline of the first row.
  int Width = 0;    ///< Columns of the rendered bitmap.
  int Rows = 0;     ///< Rows of the rendered bitmap.
  ///@{
  /// The smallest box holding every set pixel, relative to the glyph's first column and row;
  /// empty for a blank glyph.
  int InkLeft = 0, InkTop = 0, InkRight = 0, InkBottom = 0;
  ///@}
  TPixelSet Ink;  ///< The set pixels, relative to the glyph's first column and row.
};

/// A glyph as a face hands it out: shared, so that a recording may keep it while the face's
/// cache lets it go (the first 256 characters, which a face keeps for its whole life, are handed
/// out without an owner).
using TGlyphRef = std::shared_ptr<const TGlyph>;

/// A font file opened at one pixel size and style, with its glyph cache.
class TFontFace {
 public:
  ~TFontFace();
  TFontFace(const TFontFace&) = delete;
  TFontFace& operator=(const TFontFace&) = delete;

  /// The cell's rows above the baseline, in whole pixels.
  int Ascent() const { return ascent_; }
  /// The cell's rows below the baseline.
  int Descent() const { return descent_; }
  /// The height of a line of text: ascent and descent.
  int CellHeight() const { return ascent_ + descent_; }
  /// Whether texts in this face are underlined, as the font's style asked.
  bool Underline() const { return underline_; }
  /// Whether texts in this face are struck out.
  bool StrikeOut() const { return strike_out_; }

  /// The glyph of a character; rendered on first use, then taken from the cache. A character
  /// the face lacks has the face's missing glyph.
  TGlyphRef Glyph(char32_t code) {
    if (code < kLatin1) {
      const TGlyph* g = glyphs_[code].get();
      return TGlyphRef(TGlyphRef(), g != nullptr ? g : &RenderLatin1(code));
    }
    return OtherGlyph(code);
  }
  /// Sum of the characters' advances, in 64 bits: a long text must not overflow.
  std::int64_t TextWidth(std::string_view text);
  /// The kept layout of a whole text, or null (see TTextLayoutCache).
  const std::shared_ptr<const TTextLayout>& Layout(std::string_view text) {
    return layouts_.Find(*this, text);
  }

  /// Where the face came from; for tests and diagnostics.
  const std::string& File() const { return file_; }
  /// The size it was opened at, in pixels per em.
  int PixelSize() const { return pixel_size_; }
  /// How many glyphs FreeType has rendered for this face so far.
  int RenderCount() const { return render_count_; }

 private:
  friend struct TFontFaceBuilder;  ///< the engine's opener, in FontEngine.cpp
  struct Impl;
  static constexpr char32_t kLatin1 = 256;
  /// Glyphs beyond the first 256 kept at most; the cache starts afresh when it is full.
  static constexpr std::size_t kMaxOtherGlyphs = 4096;
  TFontFace() = default;
  std::unique_ptr<TGlyph> Render(char32_t code);
  const TGlyph& RenderLatin1(char32_t code);
  TGlyphRef OtherGlyph(char32_t code);

  std::unique_ptr<Impl> impl_;
  std::string file_;
  int pixel_size_ = 0;
  int ascent_ = 0;
  int descent_ = 0;
  bool underline_ = false;
  bool strike_out_ = false;
  bool embolden_ = false;  ///< bold asked for, the face itself is not bold
  bool oblique_ = false;   ///< italic asked for, the face itself is not italic
  int render_count_ = 0;
  std::array<std::unique_ptr<TGlyph>, kLatin1> glyphs_;
  /// The glyphs' advances beside them, so that measuring reads one table instead of every glyph.
  static constexpr int kUnrendered = std::numeric_limits<int>::min();
  std::array<int, 256> advances_ = MakeUnrendered();
  static constexpr std::array<int, 256> MakeUnrendered() {
    std::array<int, 256> a{};
    a.fill(kUnrendered);
    return a;
  }
  std::unordered_map<char32_t, TGlyphRef> other_glyphs_;
  TTextLayoutCache layouts_;
};

/// The process's fonts: which face a TFont draws with. One per process, like the screen: it
/// holds the FreeType library and fontconfig's configuration.
class TFontEngine {
 public:
  /// The face a font draws with. Family names go through the mapping table, then through a small
  /// table of the classic desktop families ("MS Sans Serif" is Liberation Sans), then fontconfig,
  /// which falls back to any face it offers; a name that starts with "/" is a font file. Raises
  /// rtl::EFontError when no face can be opened at all. The reference stays valid for the life
  /// of the process.
  static TFontFace& Face(const TFont& font);

  /// Makes `family` resolve as `target` (a family name or a font file) from now on; an empty
  /// target removes the mapping. Tests use it to give every control an exact font.
  static void MapFamily(const std::string& family, const std::string& target);
  /// Removes every mapping MapFamily made.
  static void ClearFamilyMappings();
  /// Grows whenever the mapping changes, so callers that keep a face know to look again.
  static unsigned Generation();

  /// How many distinct faces are open; for tests of the cache.
  static std::size_t FaceCount();
};

}  // namespace ui
