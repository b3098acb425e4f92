/// @file
/// The drawing tools of a canvas: TPen, TBrush and TFont. Each tells OnChange after any attribute
/// changes, so a canvas can follow.
#pragma once

#include <cstdint>
#include <string>

#include "ui/core/Object.h"
#include "ui/core/Set.h"
#include "ui/graphics/Color.h"

namespace ui {

/// The base of the drawing tools: an attribute that changes tells OnChange.
class TGraphicsObject : public TPersistent {
 public:
  std::string_view ClassName() const override { return "TGraphicsObject"; }
  /// Told after any attribute changed (the canvas that holds the tool follows).
  TNotifyEvent OnChange;

 protected:
  /// Runs OnChange.
  void Changed() {
    if (OnChange) OnChange(this);
  }
};

/// How a pen draws its lines: solid, dashed or dotted patterns, or not at all (psClear).
enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
using enum TPenStyle;

// clang-format off
/// Raster operations of a pen, applied between the pen colour P and the pixel S; the values in
/// the order of their numbers.
enum class TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
// clang-format on
using enum TPenMode;

/// What a canvas draws lines and outlines with: colour, width, style and raster operation.
class TPen : public TGraphicsObject {
 public:
  std::string_view ClassName() const override { return "TPen"; }
  /// Copies colour, width, style and mode from another pen.
  void Assign(const TPersistent* src) override;

  /// The colour of the lines (clBlack).
  TColor Color() const { return color_; }
  void SetColor(TColor value);  ///< Compares; OnChange.
  /// The width of the lines in pixels (1).
  int Width() const { return width_; }
  /// Values below 1 count as 1, as a pen cannot be thinner. Compares; OnChange.
  void SetWidth(int value);
  /// The pattern of the lines (psSolid).
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle value);  ///< Compares; OnChange.
  /// How the pen's colour meets the pixels (pmCopy: it replaces them).
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode value);  ///< Compares; OnChange.

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
};

// clang-format off
/// How a brush fills: solid, not at all (bsClear), or with one of the hatch patterns; the values
/// in the order of their numbers.
enum class TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};
// clang-format on
using enum TBrushStyle;

/// What a canvas fills areas with (and the background of texts and hatches): colour and style.
class TBrush : public TGraphicsObject {
 public:
  std::string_view ClassName() const override { return "TBrush"; }
  /// Copies colour and style from another brush.
  void Assign(const TPersistent* src) override;

  /// The fill colour (clWhite).
  TColor Color() const { return color_; }
  void SetColor(TColor value);  ///< Compares; OnChange.
  /// The fill pattern (bsSolid).
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle value);  ///< Compares; OnChange.

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

/// One item of a font's style.
enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using enum TFontStyle;
/// A font's style: bold, italic, underlined, struck out, or none of them.
using TFontStyles = TSet<TFontStyle>;

/// The character set a form stores for a font; kept and written back, never used to draw (texts
/// are UTF-8).
using TFontCharset = std::uint8_t;
///@{
/// A character set a form may name.
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
inline constexpr TFontCharset OEM_CHARSET = 255;
///@}

/// A font by family name and height. Height < 0 is the character height in pixels without
/// internal leading; Size is the same in points at PixelsPerInch. A new font (a new canvas's
/// too) is kDefaultPoints at the resolution of that moment: 11 pixels at 96, 16 at 144.
class TFont : public TGraphicsObject {
 public:
  /// The resolution fonts are converted at until the window system tells the screen's.
  static constexpr int kPixelsPerInch = 96;
  /// The size of a new font, in points.
  static constexpr int kDefaultPoints = 8;
  /// The screen's pixels per inch, for every font of the process: set by the window system when
  /// it opens a display (values below 1: kPixelsPerInch).
  static int PixelsPerInch();
  /// Fonts made afterwards take their height from it; existing fonts keep theirs.
  static void SetPixelsPerInch(int value);

  std::string_view ClassName() const override { return "TFont"; }
  /// Copies name, height, colour, character set and style from another font.
  void Assign(const TPersistent* src) override;

  /// The family name ("MS Sans Serif", which resolves to Liberation Sans), or a font file's path.
  const std::string& Name() const { return name_; }
  void SetName(const std::string& value);  ///< Compares; an empty name is ignored; OnChange.
  /// The character height in pixels, negative (see the class).
  int Height() const { return height_; }
  void SetHeight(int value);  ///< Compares; OnChange.
  int Size() const;           ///< The height in points at PixelsPerInch, rounded.
  /// Sets the height of `points` at PixelsPerInch.
  void SetSize(int points);
  /// The colour of texts (clWindowText).
  TColor Color() const { return color_; }
  void SetColor(TColor value);  ///< Compares; OnChange.
  /// The character set a form stored (DEFAULT_CHARSET).
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset value);  ///< Compares; OnChange.
  /// Bold, italic, underlined, struck out (none).
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles value);  ///< Compares; OnChange.
  /// Changes whenever the name, height or style may have changed, and is the same for two fonts
  /// only when those are: whoever keeps the face a font draws with compares one number instead
  /// of the name.
  std::uint64_t FaceRevision() const { return face_revision_; }

 private:
  std::uint64_t face_revision_ = 0;
  std::string name_ = "MS Sans Serif";
  static int HeightOfPoints(int points);

  int height_ = HeightOfPoints(kDefaultPoints);
  TColor color_ = clWindowText;
  TFontCharset charset_ = DEFAULT_CHARSET;
  TFontStyles style_;
};

}  // namespace ui
