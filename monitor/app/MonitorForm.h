// TMonitorForm: the monitor's window. Its form description holds the strip (tile images
// aligned to the top), the graphs on it and the bindings (TMonitorSource) that feed them.
// FormResize, a published method for the form description's OnResize, lays the graphs out again
// as the window's width changes; a description without it keeps the places it gives.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/forms/Form.h"

namespace mon {

// Whether `control` is one of the graphs a strip lays out: a TVantrel or one of the monitor's.
bool IsGraph(const ui::TControl& control);

class TMonitorForm : public ui::TForm {
 public:
  explicit TMonitorForm(ui::TComponent* owner);
  std::string_view ClassName() const override { return "TMonitorForm"; }

  // Pixels between the graphs of a row and at its ends (0 to 1000; default 4).
  std::int32_t Spacing() const { return spacing_; }
  void SetSpacing(std::int32_t value);

  // Published method for OnResize: lays the graphs out (LayOut).
  void FormResize(ui::TObject* sender);
  // Spreads the visible graphs of each row across its width: a row is a visible control
  // aligned to the top, and holds the graphs whose middle lies within its height. In the
  // order of their Left, each gets an equal share of the row less the spacing, the first
  // ones a pixel more where it does not divide; Top and Height stay as they are.
  void LayOut();

 private:
  std::int32_t spacing_ = 4;
};

}  // namespace mon
