// The drawing of a TVantrel: every call composes the whole picture off-screen (background,
// bevel, then bars or text lines) and shows it on the control in one copy.
#include <optional>
#include <string>
#include <string_view>

#include "ctl/TileImage.h"
#include "ctl/Vantrel.h"
#include "rtl/Integers.h"
#include "rtl/Utf8.h"
#include "ui/controls/Image.h"
#include "ui/graphics/Bitmap.h"

namespace ctl {
namespace {

// Draws `text`, `text_width` pixels wide, centred on a control `width` pixels wide.
void Centred(ui::TCanvas& canvas, int width, int y, std::string_view text, int text_width) {
  canvas.TextOut(rtl::WrapSub(width / 2, text_width / 2), y, text);
}
void Centred(ui::TCanvas& canvas, int width, int y, std::string_view text) {
  Centred(canvas, width, y, text, canvas.TextWidth(text));
}

}  // namespace

void TVantrel::DrawGraph() {
  if (last_height_ != Height() || last_width_ != Width()) CalcLayout();
  // Read after CalcLayout, which may have narrowed the control.
  last_height_ = Height();
  last_width_ = Width();

  // A local, so that an exception anywhere below releases it; composed, as it is shown once, so
  // that its picture is written where it is copied to.
  ui::TBitmap bitmap;
  bitmap.Compose(Width(), Height());
  ui::TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetColor(color_text_);
  canvas.Brush().SetColor(color_bg_);
  DrawBackground(canvas);
  // Texts drawn on the bitmap later leave the background between their letters.
  canvas.Brush().SetStyle(ui::bsClear);
  if (Bevelled()) DrawBevel(canvas);

  ui::TCanvas& own = Canvas();
  if (view_style_ == vsLabels) {
    DrawLabels(canvas);
    own.Draw(0, 0, &bitmap);
  } else {
    DrawBars(canvas);
    if (show_line_) DrawLine(canvas);
    // The caption is formed before the copy, so a failing value text leaves the control as
    // it was. Without a shown entry there is no newest value and so no caption.
    std::optional<std::string> caption;
    if (divisor_ != 0 && disp_upper_) caption = ValueText(vsGraph);
    own.Draw(0, 0, &bitmap);
    if (caption) {
      own.Font().SetColor(color_text_);
      own.Brush().SetStyle(ui::bsClear);
      Centred(own, Width(), Bevelled() ? 1 : 0, *caption);
    }
  }
  ++drawings_;
}

void TVantrel::DrawBackground(ui::TCanvas& canvas) {
  // A reference whose picture holds no graphic counts as unassigned.
  if (tile_image_ != nullptr && tile_image_->Picture()->Graphic() != nullptr) {
    tile_image_->PaintTiles(canvas, Left(), Top(), Width(), Height());
    return;
  }
  if (image_ != nullptr) {
    if (const ui::TGraphic* graphic = image_->Picture()->Graphic()) {
      // Where the image control shows it, at its natural size.
      canvas.Draw(rtl::WrapSub(image_->Left(), Left()), rtl::WrapSub(image_->Top(), Top()),
                  graphic);
      return;
    }
  }
  canvas.Brush().SetColor(color_bg_);
  canvas.FillRect(inner_rect_);
}

void TVantrel::DrawBevel(ui::TCanvas& canvas) {
  const int right = rtl::WrapSub(Width(), 1), bottom = rtl::WrapSub(Height(), 1);
  // Neither edge reaches the top-right corner pixel.
  auto top_left = [&] {
    canvas.MoveTo(0, bottom);
    canvas.LineTo(0, 0);
    canvas.LineTo(right, 0);
  };
  auto bottom_right = [&] {
    canvas.MoveTo(1, bottom);
    canvas.LineTo(right, bottom);
    canvas.LineTo(right, 0);
  };
  const bool raised = bevel_ == ui::bvRaised;
  canvas.Pen().SetStyle(ui::psSolid);
  canvas.Pen().SetColor(ui::clBtnHighlight);
  raised ? top_left() : bottom_right();
  canvas.Pen().SetColor(ui::clBtnShadow);
  raised ? bottom_right() : top_left();
}

// Inline: a graph asks it once per bar.
inline std::int32_t TVantrel::RowOf(std::int64_t diff) const {
  // The difference converts exactly; the product is formed in extended precision.
  const std::int32_t row = rtl::Round(scale_.Value() * static_cast<rtl::Extended>(diff));
  return Bevelled() ? row : rtl::WrapSub(row, 1);
}

void TVantrel::DrawBars(ui::TCanvas& canvas) {
  canvas.Pen().SetColor(color_fg_);
  canvas.Pen().SetStyle(ui::psSolid);
  int x = Bevelled() ? 1 : 0;
  for (int i = 0; i < values_count_; ++i) {
    const std::int64_t v = values_[static_cast<std::size_t>(i)];
    std::int32_t row = zero_line_;
    if (v != 0) {
      // 64-bit value against the 32-bit limits, the upper limit first.
      const std::int64_t c = v > value_max_ ? value_max_ : v < value_min_ ? value_min_ : v;
      // The difference is exact in 64 bits and converts exactly.
      row = RowOf(std::int64_t{value_max_} - c);
    }
    if (row != zero_line_) {
      canvas.MoveTo(x, zero_line_);
      canvas.LineTo(x, row);
    } else {
      canvas.SetPixels(x, zero_line_, color_fg_);
    }
    x += between_space_;
  }
}

void TVantrel::DrawLine(ui::TCanvas& canvas) {
  canvas.Pen().Assign(line_pen_.get());
  // Unlike the bars, this difference wraps in 32 bits before it is scaled.
  const std::int32_t row = RowOf(rtl::WrapSub(value_max_, line_pos_));
  canvas.MoveTo(0, row);
  canvas.LineTo(Width(), row);
}

namespace {

// `text`, too wide for `avail` pixels, shortened: one character in front of a final "." removed
// at a time until the text fits or only the "." is left, then the spaces in front of the "."
// dropped. Characters, not bytes: a character of several bytes goes as a whole.
std::string Shortened(ui::TCanvas& canvas, const std::string& text, int avail) {
  std::string s = text + ".";
  for (;;) {
    // Deleting the last two characters of a single character starts before the first one,
    // which deletes nothing.
    const std::size_t count = rtl::CodePointCount(s);
    if (count >= 2) s.resize(rtl::PrefixBytes(s, count - 2));
    s += '.';
    const std::size_t length = count >= 2 ? count - 1 : count + 1;
    if (length == 1 || canvas.TextWidth(s) <= avail) break;
  }
  while (s.size() >= 2 && s[s.size() - 2] == ' ') s.erase(s.size() - 2, 1);
  return s;
}

}  // namespace

void TVantrel::DrawLabels(ui::TCanvas& canvas) {
  const int top = Bevelled() ? 1 : 0;
  const int line_height = canvas.TextHeight("Xy");
  if (disp_upper_) {
    const int avail = rtl::WrapSub(rtl::WrapSub(inner_rect_.Right, inner_rect_.Left), 1);
    // A description that fits is drawn as it is, centred by the width just measured.
    if (const int w = canvas.TextWidth(desc_string_); w <= avail)
      Centred(canvas, Width(), top, desc_string_, w);
    else
      Centred(canvas, Width(), top, Shortened(canvas, desc_string_, avail));
  }
  // Without a shown entry there is no newest value and so no value line.
  if (divisor_ != 0 && values_count_ > 0)
    Centred(canvas, Width(), rtl::WrapSub(Height() / 2, line_height / 2), *ValueText(vsLabels));
  if (disp_after_)
    Centred(canvas, Width(), rtl::WrapSub(rtl::WrapSub(Height(), line_height), top),
            after_string_.View());
}

}  // namespace ctl
