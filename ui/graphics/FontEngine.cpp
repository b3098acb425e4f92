#include "ui/graphics/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "rtl/Utf8.h"

namespace ui {

// Owns the FreeType face. It must go before the library does: FT_Done_FreeType destroys the faces
// still open, and closing one after that would touch freed memory.
struct TFontFace::Impl {
  FT_Face face = nullptr;
  ~Impl() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

// Defined here because Impl is a complete type only in this file.
TFontFace::~TFontFace() = default;

// Wraps an opened and sized FT_Face, taking ownership of it. `embolden` and `oblique` say what
// Render has to synthesise, not what the font asked for. A negative ascent or descent becomes 0.
struct TFontFaceBuilder {
  static std::unique_ptr<TFontFace> Make(FT_Face face, std::string file, int pixel_size, int ascent,
                                         int descent, TFontStyles style, bool embolden,
                                         bool oblique) {
    std::unique_ptr<TFontFace> f(new TFontFace());
    f->impl_ = std::make_unique<TFontFace::Impl>();
    f->impl_->face = face;
    f->file_ = std::move(file);
    f->pixel_size_ = pixel_size;
    f->ascent_ = std::max(ascent, 0);
    f->descent_ = std::max(descent, 0);
    f->underline_ = style.Contains(fsUnderline);
    f->strike_out_ = style.Contains(fsStrikeOut);
    f->embolden_ = embolden;
    f->oblique_ = oblique;
    return f;
  }
};

namespace {

// The size a font of Height 0 gets: the classic 8 points at 96 pixels per inch.
constexpr int kDefaultPixels = 11;
// Larger faces are refused as absurd: glyph spans are 16-bit and the cache would explode.
constexpr int kMaxPixels = 2048;

// The desktop families forms name, and the metric-compatible faces that stand in for them.
struct Alias {
  std::string_view family;
  std::string_view face;
};
constexpr Alias kAliases[] = {
    {"MS Sans Serif", "Liberation Sans"}, {"MS Serif", "Liberation Serif"},
    {"Arial", "Liberation Sans"},         {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

struct FontFile {
  std::string path;
  int index = 0;
};

// Rounds up for either sign, provided d is positive: 7 / 2 gives 4, -7 / 2 gives -3.
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) {
  return n >= 0 ? (n + d - 1) / d : -(-n / d);
}

// Cell of a scalable face at ppem pixels per em: the Windows ascent and descent when the face
// carries them (the values its designers tuned for this use), otherwise the horizontal header's,
// each rounded up to whole pixels.
struct Cell {
  int ascent;
  int descent;
};
// With 2048 units per em, an ascent of 1854 units at 11 pixels is 20394 / 2048 = 9.96, so 10
// pixels; a descent of 434 units is 2.33, so 3.
Cell ScalableCell(FT_Face face, int ppem) {
  std::int64_t a = face->ascender;
  // FreeType gives the descender as negative below the baseline, while usWinDescent counts
  // downwards as positive; the sign is turned to agree.
  std::int64_t d = -static_cast<std::int64_t>(face->descender);
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks a missing OS/2 table with version 0xFFFF. A table whose two values are both 0
  // would give an empty cell, so the header's values stay.
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    a = os2->usWinAscent;
    d = os2->usWinDescent;
  }
  std::int64_t upem = std::max<std::int64_t>(face->units_per_EM, 1);
  return Cell{static_cast<int>(CeilDiv(a * ppem, upem)), static_cast<int>(CeilDiv(d * ppem, upem))};
}

class Engine {
 public:
  Engine() {
    // A failure is kept as a null library and reported by Resolve, when a face is first needed.
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    // Without a configuration, Match and AnyFile return empty paths, and a font can then be
    // reached only by a file path.
    config_ = FcInitLoadConfigAndFonts();
  }
  ~Engine() {
    // Faces first: they belong to the library.
    resolved_.clear();
    faces_.clear();
    if (library_ != nullptr) FT_Done_FreeType(library_);
    if (config_ != nullptr) FcConfigDestroy(config_);
  }

  TFontFace& Face(const TFont& font) {
    // Every new canvas asks once for its font, nearly always the one asked for last: that one
    // is answered without building a key.
    if (last_face_ != nullptr && last_revision_ == font.FaceRevision()) return *last_face_;
    // The zero bytes keep the parts apart: without them, name "A1" with height 2 and name "A" with
    // height 12 would make the same key.
    std::string key = font.Name();
    key += '\0';
    key += std::to_string(font.Height());
    key += '\0';
    key += std::to_string(font.Style().Bits());
    auto it = resolved_.find(key);
    TFontFace* face = it != resolved_.end() ? it->second : nullptr;
    if (face == nullptr) {
      // If this throws, neither cache has changed, so the next request tries again.
      face = &Resolve(font);
      resolved_.emplace(std::move(key), face);
    }
    last_face_ = face;
    last_revision_ = font.FaceRevision();
    return *face;
  }

  // Removing the old entry first keeps one mapping per family, which matters because Mapped takes
  // the first that fits. An empty target just removes the mapping.
  void MapFamily(const std::string& family, const std::string& target) {
    auto it = std::find_if(mappings_.begin(), mappings_.end(),
                           [&](const auto& m) { return rtl::SameText(m.first, family); });
    if (it != mappings_.end()) mappings_.erase(it);
    if (!target.empty()) mappings_.emplace_back(family, target);
    Changed();
  }
  void ClearMappings() {
    mappings_.clear();
    Changed();
  }
  unsigned Generation() const { return generation_; }
  std::size_t FaceCount() const { return faces_.size(); }

  // This is a nearest match, not a lookup: a family that is not installed usually still gets some
  // other family's file. The path stays empty on failure, which Resolve skips.
  FontFile Match(const std::string& family, bool bold, bool italic) {
    FontFile result;
    if (config_ == nullptr) return result;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return result;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must run before FcFontMatch, which expects a pattern completed by the
    // configuration's rules and the defaults.
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, pattern, &res);
    FcPatternDestroy(pattern);
    if (match == nullptr) return result;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
      // The string belongs to `match`, so it is copied before the pattern is destroyed.
      result.path = reinterpret_cast<const char*>(file);
      int index = 0;
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) result.index = index;
    }
    FcPatternDestroy(match);
    return result;
  }

  // Any face fontconfig knows of, for when matching itself fails.
  FontFile AnyFile() {
    FontFile result;
    if (config_ == nullptr) return result;
    // An empty pattern sets no condition, so every font is listed; the loop stops at the first
    // path it gets.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(config_, pattern, objects);
    if (set != nullptr) {
      for (int i = 0; i < set->nfont && result.path.empty(); ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
          result.path = reinterpret_cast<const char*>(file);
      }
      FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return result;
  }

 private:
  // The new generation tells holders of a face to ask again. last_face_ must go too: a font's
  // revision does not change with the mappings, so Face would keep returning the old answer.
  void Changed() {
    ++generation_;
    resolved_.clear();  // faces stay open: canvases may still hold them
    last_face_ = nullptr;
  }

  // Mappings come before the built-in aliases and can override them. One step only: a family
  // mapped to "Arial" yields "Arial", not "Liberation Sans".
  std::string Mapped(const std::string& name) const {
    for (const auto& m : mappings_)
      if (rtl::SameText(m.first, name)) return m.second;
    for (const Alias& a : kAliases)
      if (rtl::SameText(a.family, name)) return std::string(a.face);
    return name;
  }

  TFontFace& Resolve(const TFont& font) {
    if (library_ == nullptr) throw rtl::EFontError("The font engine could not be started");
    bool bold = font.Style().Contains(fsBold);
    bool italic = font.Style().Contains(fsItalic);
    std::string target = Mapped(font.Name());

    // Each fallback is looked up only when the one before gives no face: a match costs a
    // pass over every font fontconfig knows, and the list of them more.
    for (int step = 0; step < 3; ++step) {
      FontFile file;
      if (step == 0)
        file = !target.empty() && target.front() == '/' ? FontFile{target, 0}
                                                        : Match(target, bold, italic);
      else if (step == 1)
        file = Match("sans-serif", bold, italic);
      else
        file = AnyFile();
      if (file.path.empty()) continue;
      FT_Face face = nullptr;
      if (FT_New_Face(library_, file.path.c_str(), file.index, &face) != 0) continue;
      if (TFontFace* f = Open(face, file, font.Height(), bold, italic, font.Style())) return *f;
    }
    throw rtl::EFontError("No font could be found for \"" + font.Name() + "\"");
  }

  // Sizes the freshly opened face and returns the cached face of that file, size and style;
  // takes ownership of `face` (closing it when an equal face is cached already). Null when
  // the face cannot be sized.
  TFontFace* Open(FT_Face face, const FontFile& file, int height, bool bold, bool italic,
                  TFontStyles style) {
    // A positive height means the whole cell, a negative one the em; 0 takes the default, also as
    // an em. Widening before llabs keeps the lowest int, whose absolute value does not fit an int,
    // from overflowing.
    std::int64_t want = height == 0 ? kDefaultPixels : std::llabs(std::int64_t{height});
    want = std::clamp<std::int64_t>(want, 1, kMaxPixels);
    // Render looks glyphs up by code point, which needs the Unicode character map.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);

    int ppem = 0;
    Cell cell{};
    int strike = -1;
    if (FT_IS_SCALABLE(face)) {
      if (height > 0) {
        // Cell height: the largest em whose cell still fits.
        std::int64_t upem = std::max<std::int64_t>(face->units_per_EM, 1);
        // At one pixel per font unit the cell comes out in font units, ready for the first
        // estimate of ppem.
        Cell unit = ScalableCell(face, static_cast<int>(upem));
        std::int64_t units = std::max<std::int64_t>(unit.ascent + unit.descent, 1);
        ppem = static_cast<int>(std::clamp<std::int64_t>(want * upem / units, 1, kMaxPixels));
        // The estimate is cut to a whole number and may be too small, so it grows while the next
        // size still fits.
        while (ppem < kMaxPixels && [&] {
          Cell c = ScalableCell(face, ppem + 1);
          return c.ascent + c.descent <= want;
        }())
          ++ppem;
        // Rounding ascent and descent up separately can make the estimate too large. For height 17
        // with 2048 units per em, ascent 1854 and descent 434, it is 15, whose cell is 14 + 4 =
        // 18; ppem drops to 14, with 13 + 3 = 16. At 1 it stops, whatever the cell.
        while (ppem > 1 && [&] {
          Cell c = ScalableCell(face, ppem);
          return c.ascent + c.descent > want;
        }())
          --ppem;
      } else {
        ppem = static_cast<int>(want);  // character height: the em
      }
      cell = ScalableCell(face, ppem);
    } else {
      // A bitmap font: the strike whose height is nearest to the one asked for.
      std::int64_t best = -1;
      for (int i = 0; i < face->num_fixed_sizes; ++i) {
        std::int64_t d = std::llabs(face->available_sizes[i].height - want);
        // Strictly nearer wins, so a tie keeps the earlier strike: asked for 11, with 10 listed
        // before 12, it takes 10.
        if (best < 0 || d < best) {
          best = d;
          strike = i;
        }
      }
      if (strike < 0) {
        FT_Done_Face(face);
        return nullptr;
      }
      ppem = face->available_sizes[strike].height;
    }

    bool face_bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    bool face_italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // Weight and slant are synthesised only where the file found lacks them. Slanting works on
    // outlines, hence the scalable condition.
    bool embolden = bold && !face_bold;
    bool oblique = italic && !face_italic && FT_IS_SCALABLE(face);
    bool underline = style.Contains(fsUnderline);
    bool strike_out = style.Contains(fsStrikeOut);

    // The key describes what was found, not what was asked for: "Arial" and "MS Sans Serif" of one
    // height lead to the same file and share a face. The flags are one digit each and need no
    // separators.
    std::string key = file.path + '\0' + std::to_string(file.index) + '\0' + std::to_string(ppem) +
                      '\0' + std::to_string(height > 0) + std::to_string(embolden) +
                      std::to_string(oblique) + std::to_string(underline) +
                      std::to_string(strike_out);
    if (auto it = faces_.find(key); it != faces_.end()) {
      FT_Done_Face(face);
      return it->second.get();
    }

    // A width of 0 means the same as the height.
    FT_Error err = strike >= 0 ? FT_Select_Size(face, strike) : FT_Set_Pixel_Sizes(face, 0, ppem);
    if (err != 0) {
      FT_Done_Face(face);
      return nullptr;
    }
    if (strike >= 0) {
      // Strike metrics are known only after the size is selected. They are in 64ths of a pixel and
      // rounded up: 672, or 10.5 pixels, gives (672 + 63) >> 6 = 11.
      cell.ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
      cell.descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    }

    std::unique_ptr<TFontFace> f = TFontFaceBuilder::Make(face, file.path, ppem, cell.ascent,
                                                          cell.descent, style, embolden, oblique);
    // Taken before the move; the face itself stays where it is on the heap.
    TFontFace* result = f.get();
    faces_.emplace(std::move(key), std::move(f));
    return result;
  }

  FT_Library library_ = nullptr;
  FcConfig* config_ = nullptr;
  std::map<std::string, std::unique_ptr<TFontFace>> faces_;
  std::unordered_map<std::string, TFontFace*> resolved_;
  std::vector<std::pair<std::string, std::string>> mappings_;
  // Starts at 1, so it differs from the 0 a new TCanvas holds.
  unsigned generation_ = 1;
  TFontFace* last_face_ = nullptr;  // the last answer, for fonts of this revision
  std::uint64_t last_revision_ = 0;
};

// Built on the first call and destroyed at program exit, which ends the life of all faces.
Engine& TheEngine() {
  static Engine engine;
  return engine;
}

// Whether pixel x of row `row` of a rendered bitmap is set.
bool IsSet(const FT_Bitmap& bm, int row, int x) {
  // A negative pitch means the rows lie in reverse: of 10 rows, row 0 is read at 9 * -pitch. In a
  // mono bitmap the leftmost pixel is the highest bit, so x = 10 is bit 5 of byte 1.
  const int pitch = bm.pitch;
  const unsigned char* line =
      pitch >= 0 ? bm.buffer + static_cast<std::ptrdiff_t>(row) * pitch
                 : bm.buffer + static_cast<std::ptrdiff_t>(bm.rows - 1 - row) * -pitch;
  if (bm.pixel_mode == FT_PIXEL_MODE_MONO) return ((line[x >> 3] >> (7 - (x & 7))) & 1) != 0;
  return line[x] >= 128;  // grey: the half-way threshold keeps it crisp
}

// The ink box and set pixels of a rendered bitmap.
void TakeInk(const FT_Bitmap& bm, TGlyph& glyph) {
  const int width = static_cast<int>(bm.width), rows = static_cast<int>(bm.rows);
  // The box starts inside out, so a bitmap without a set pixel leaves l >= r, and the glyph keeps
  // its defaults. Right and bottom are exclusive.
  int l = width, t = rows, r = 0, b = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      if (IsSet(bm, y, x)) {
        l = std::min(l, x);
        r = std::max(r, x + 1);
        t = std::min(t, y);
        b = std::max(b, y + 1);
      }
  if (l >= r) return;  // blank
  glyph.InkLeft = l, glyph.InkTop = t, glyph.InkRight = r, glyph.InkBottom = b;
  // Ink positions count from the corner of the ink box, not the bitmap: pixel (5, 3) in a box
  // starting at (2, 1) is stored as (3, 2).
  std::vector<TGlyphPixel> ink;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x)
      if (IsSet(bm, y, x))
        ink.push_back(
            TGlyphPixel{static_cast<std::int16_t>(x - l), static_cast<std::int16_t>(y - t)});
  glyph.Ink = TPixelSet(std::move(ink));
}

}  // namespace

std::int64_t TFontFace::TextWidth(std::string_view text) {
  std::int64_t w = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {  // one byte, one character: the advance is read beside the glyphs
      ++at;
      const int a = advances_[byte];
      w += a != kUnrendered ? a : RenderLatin1(byte).Advance;
      continue;
    }
    // NextCodePoint moves `at` past the character, which is what lets the loop end.
    w += Glyph(rtl::NextCodePoint(text, at))->Advance;
  }
  return w;
}

// Stores advance and glyph together, so an advance other than kUnrendered implies a cached glyph.
// The code must be a valid index into both arrays, and the advance is read before the move empties
// `glyph`.
const TGlyph& TFontFace::RenderLatin1(char32_t code) {
  std::unique_ptr<TGlyph> glyph = Render(code);
  advances_[code] = glyph->Advance;
  glyphs_[code] = std::move(glyph);
  return *glyphs_[code];
}

// Returns the glyph reference by value, because a later call may clear the map. Clearing happens
// before the insertion, which bounds the cache.
TGlyphRef TFontFace::OtherGlyph(char32_t code) {
  if (auto it = other_glyphs_.find(code); it != other_glyphs_.end()) return it->second;
  // Recordings keep the glyphs they name, so the cache may start afresh at any time.
  if (other_glyphs_.size() >= kMaxOtherGlyphs) other_glyphs_.clear();
  TGlyphRef glyph = Render(code);
  other_glyphs_.emplace(code, glyph);
  return glyph;
}

// Returns a glyph even when loading fails; it then has its default values. A character the face
// lacks gets index 0, FreeType's missing glyph, and is rendered like the others.
std::unique_ptr<TGlyph> TFontFace::Render(char32_t code) {
  auto glyph = std::make_unique<TGlyph>();
  FT_Face face = impl_->face;
  ++render_count_;
  FT_UInt index = FT_Get_Char_Index(face, code);
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) == 0) {
    FT_GlyphSlot slot = face->glyph;
    // Both effects must come before rendering, since they reshape the outline. Emboldening can
    // also widen the advance, which is therefore read afterwards.
    if (embolden_) FT_GlyphSlot_Embolden(slot);
    if (oblique_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Oblique(slot);
    bool ok =
        slot->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0;
    // Rounds 64ths to the nearest pixel: 480, or 7.5, gives 8, and 479 gives 7. It is set even
    // without a bitmap, so a space still moves the pen.
    glyph->Advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bm = slot->bitmap;
    // IsSet understands just these two pixel modes; other bitmaps leave the glyph without ink.
    if (ok && bm.buffer != nullptr &&
        (bm.pixel_mode == FT_PIXEL_MODE_MONO || bm.pixel_mode == FT_PIXEL_MODE_GRAY)) {
      // The slot is reused by the next FT_Load_Glyph on this face, so what is needed is copied out
      // now.
      glyph->Left = slot->bitmap_left;
      glyph->Top = slot->bitmap_top;
      glyph->Width = static_cast<int>(bm.width);
      glyph->Rows = static_cast<int>(bm.rows);
      TakeInk(bm, *glyph);
    }
  }
  return glyph;
}

// The reference stays valid across mapping changes, but may then no longer be the face this font
// resolves to; compare Generation to find out.
TFontFace& TFontEngine::Face(const TFont& font) {
  return TheEngine().Face(font);
}
void TFontEngine::MapFamily(const std::string& family, const std::string& target) {
  TheEngine().MapFamily(family, target);
}
void TFontEngine::ClearFamilyMappings() {
  TheEngine().ClearMappings();
}
unsigned TFontEngine::Generation() {
  return TheEngine().Generation();
}
std::size_t TFontEngine::FaceCount() {
  return TheEngine().FaceCount();
}

}  // namespace ui
