#include "ctl/Vantrel.h"

#include <cstring>

#include "ctl/TileImage.h"
#include "ctl/ValueText.h"
#include "rtl/Integers.h"
#include "ui/controls/Image.h"
#include "ui/forms/Dialogs.h"

namespace ctl {

TVantrel::TVantrel(ui::TComponent* owner) : ui::TGraphicControl(owner) {
  values_.fill(0);
  image_ = nullptr;
  tile_image_ = nullptr;
  disp_upper_ = true;
  disp_after_ = true;
  view_style_ = vsGraph;
  value_max_ = 100;
  value_min_ = -20;
  between_space_ = 3;
  divisor_ = 1;
  bevel_ = ui::bvRaised;
  SetWidth(29 * between_space_ + 1);
  SetHeight(65);
  last_height_ = 0;
  last_width_ = 0;
  color_bg_ = ui::clBtnFace;
  color_fg_ = ui::clRed;
  color_text_ = ui::clWindowText;
  Canvas().Brush().SetColor(color_bg_);
  line_pen_ = std::make_unique<ui::TPen>();
  line_pos_ = 0;
  show_line_ = false;
  CalcLayout();
}

TVantrel::~TVantrel() {
  line_pen_.reset();
}

void TVantrel::AddValue(std::int64_t value) {
  if (values_count_ >= 1) {
    // One overlapping block move; entries from ValuesCount on stay where they are.
    std::memmove(&values_[0], &values_[1],
                 static_cast<std::size_t>(values_count_ - 1) * sizeof(values_[0]));
    values_[static_cast<std::size_t>(values_count_ - 1)] = value;
  }
  if (Visible()) DrawGraph();
}

void TVantrel::SetValue(std::uint8_t index, std::int32_t value) {
  // Compared as extended values: both convert exactly, so any differing bit counts.
  if (static_cast<rtl::Extended>(values_[index]) == static_cast<rtl::Extended>(value)) return;
  values_[index] = value;
  DrawGraph();
}

void TVantrel::SetAfterString(const rtl::ShortString& value) {
  if (after_string_ == value) return;
  after_string_ = value;
  Invalidate();
}

void TVantrel::SetBetweenSpace(std::uint8_t value) {
  if (value == 0) {
    if (ComponentState().Contains(ui::csDesigning))
      ui::MessageDlg("Value must be greater than 0 !", ui::mtError, {ui::mbOK}, 0);
    return;
  }
  if (between_space_ == value) return;
  between_space_ = value;
  CalcLayout();
  DrawGraph();
}

void TVantrel::SetBevel(ui::TPanelBevel value) {
  if (bevel_ == value) return;
  bevel_ = value;
  CalcLayout();
  Invalidate();
}

void TVantrel::SetColorBg(ui::TColor value) {
  if (color_bg_ == value) return;
  color_bg_ = value;
  Invalidate();
}

void TVantrel::SetColorFg(ui::TColor value) {
  if (color_fg_ == value) return;
  color_fg_ = value;
  Invalidate();
}

void TVantrel::SetColorText(ui::TColor value) {
  // Not compared: assigning the held colour draws all the same.
  color_text_ = value;
  DrawGraph();
}

void TVantrel::SetDescString(const std::string& value) {
  // Not compared; only the labels view shows the text.
  desc_string_ = value;
  if (view_style_ == vsLabels) Invalidate();
}

void TVantrel::SetDispUpper(bool value) {
  if (disp_upper_ == value) return;
  disp_upper_ = value;
  Invalidate();
}

void TVantrel::SetDispAfter(bool value) {
  if (disp_after_ == value) return;
  disp_after_ = value;
  Invalidate();
}

void TVantrel::SetDivisor(std::int32_t value) {
  if (divisor_ == value) return;
  divisor_ = value;
  Invalidate();
}

void TVantrel::SetImage(ui::TImage* value) {
  if (image_ == value) return;
  // Borrowed: ask to hear when the control goes away, also when another component owns it.
  if (image_ != nullptr) RemoveFreeNotification(image_);
  image_ = value;
  if (image_ != nullptr) FreeNotification(image_);
  Invalidate();
}

void TVantrel::SetLinePen(const ui::TPen* value) {
  // Not compared: the attributes are copied into the graph's own pen, which stays.
  line_pen_->Assign(value);
  DrawGraph();
}

void TVantrel::SetLinePos(std::int32_t value) {
  // Not compared.
  line_pos_ = value;
  DrawGraph();
}

void TVantrel::SetShowLine(bool value) {
  // Not compared.
  show_line_ = value;
  DrawGraph();
}

void TVantrel::SetTileImage(TTileImage* value) {
  if (tile_image_ == value) return;
  if (tile_image_ != nullptr) RemoveFreeNotification(tile_image_);
  tile_image_ = value;
  if (tile_image_ != nullptr) FreeNotification(tile_image_);
  Invalidate();
}

void TVantrel::SetValueMax(std::int32_t value) {
  if (value_max_ == value) return;
  value_max_ = value;
  CalcLayout();
  Invalidate();
}

void TVantrel::SetValueMin(std::int32_t value) {
  if (value_min_ == value) return;
  value_min_ = value;
  CalcLayout();
  Invalidate();
}

void TVantrel::SetViewStyle(TViewStyle value) {
  if (view_style_ == value) return;
  view_style_ = value;
  Invalidate();
}

TVantrelLayout TVantrel::Layout() const {
  return TVantrelLayout{scale_.Value(), zero_pos_.Value(), zero_line_, inner_rect_, values_count_};
}

std::optional<std::string> TVantrel::ValueText(TViewStyle view) const {
  // Without a shown entry there is no newest value to write.
  if (divisor_ == 0 || values_count_ <= 0) return std::nullopt;
  const std::int64_t newest = values_[static_cast<std::size_t>(values_count_ - 1)];
  if (view == vsLabels) return LabelsValueText(newest, divisor_);
  return BarValueText(newest, divisor_, disp_after_, after_string_);
}

void TVantrel::Paint() {
  DrawGraph();
}

void TVantrel::Notification(ui::TComponent* component, ui::TOperation operation) {
  ui::TGraphicControl::Notification(component, operation);
  if (operation != ui::opRemove) return;
  if (component == image_) image_ = nullptr;
  if (component == tile_image_) tile_image_ = nullptr;
}

void TVantrel::CalcLayout() {
  // Narrow the control when more bars would fit than the store holds: the quotient
  // 1000 div BetweenSpace, not the product, becomes the width.
  if (Width() / between_space_ > kStoreSize) SetWidth(kStoreSize / between_space_);
  const std::int32_t width = Width();
  const std::int32_t height = Height();
  const bool bevelled = Bevelled();

  const std::int32_t range = rtl::WrapAdd(rtl::WrapSub(value_max_, value_min_), 1);
  const std::int32_t rows = bevelled ? rtl::WrapSub(height, 2) : height;
  // A range of 0 raises here, before anything is written.
  scale_ =
      rtl::Real48(rtl::Divide(static_cast<rtl::Extended>(rows), static_cast<rtl::Extended>(range)));

  rtl::Extended zero = scale_.Value() * static_cast<rtl::Extended>(rtl::WrapAdd(value_max_, 1));
  if (!bevelled) zero = zero - rtl::kOne;
  zero_pos_ = rtl::Real48(zero);
  // May raise for extreme limits; FScale and FZeroPos stay written then.
  zero_line_ = rtl::Round(zero_pos_.Value());

  inner_rect_ = bevelled ? ui::TRect{1, 1, rtl::WrapSub(width, 1), rtl::WrapSub(height, 1)}
                         : ui::TRect{0, 0, width, height};
  values_count_ = (bevelled ? rtl::WrapSub(width, 2) : width) / between_space_;
}

}  // namespace ctl
