// The drawing tools of a canvas: TPen, TBrush and TFont. Each tells OnChange after any attribute
// changes, so a canvas can follow.
#pragma once

#include <cstdint>
#include <string>

#include "ui/core/Object.h"
#include "ui/core/Set.h"
#include "ui/graphics/Color.h"

namespace ui {

class TGraphicsObject : public TPersistent {
 public:
  std::string_view ClassName() const override { return "TGraphicsObject"; }
  TNotifyEvent OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange(this);
  }
};

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
using enum TPenStyle;

// Raster operations of a pen, applied between the pen colour P and the pixel S.
// The values in rows, in the order of their numbers.
// clang-format off
enum class TPenMode {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
// clang-format on
using enum TPenMode;

class TPen : public TGraphicsObject {
 public:
  std::string_view ClassName() const override { return "TPen"; }
  // Copies colour, width, style and mode from another pen.
  void Assign(const TPersistent* src) override;

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  int Width() const { return width_; }
  void SetWidth(int value);  // values below 1 count as 1, as a pen cannot be thinner
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle value);
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode value);

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
};

// The values in rows, in the order of their numbers.
// clang-format off
enum class TBrushStyle {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};
// clang-format on
using enum TBrushStyle;

class TBrush : public TGraphicsObject {
 public:
  std::string_view ClassName() const override { return "TBrush"; }
  void Assign(const TPersistent* src) override;

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle value);

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using enum TFontStyle;
using TFontStyles = TSet<TFontStyle>;

using TFontCharset = std::uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
inline constexpr TFontCharset OEM_CHARSET = 255;

// A font by family name and height. Height < 0 is the character height in pixels without
// internal leading; Size is the same in points at PixelsPerInch. A new font (a new canvas's
// too) is kDefaultPoints at the resolution of that moment: 11 pixels at 96, 16 at 144.
class TFont : public TGraphicsObject {
 public:
  // The resolution fonts are converted at until the window system tells the screen's.
  static constexpr int kPixelsPerInch = 96;
  static constexpr int kDefaultPoints = 8;
  // The screen's pixels per inch, for every font of the process: set by the window system when
  // it opens a display (values below 1: kPixelsPerInch).
  static int PixelsPerInch();
  static void SetPixelsPerInch(int value);

  std::string_view ClassName() const override { return "TFont"; }
  void Assign(const TPersistent* src) override;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& value);
  int Height() const { return height_; }
  void SetHeight(int value);
  int Size() const;  // points, rounded
  void SetSize(int points);
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset value);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles value);
  // Changes whenever the name, height or style may have changed, and is the same for two fonts
  // only when those are: whoever keeps the face a font draws with compares one number instead
  // of the name.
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
