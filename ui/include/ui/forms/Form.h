// TForm: a top-level window's client area holding controls and components.
#pragma once

#include <string>

#include "ui/controls/Control.h"

namespace ui {

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  std::string_view ClassName() const override { return "TForm"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value) { caption_ = value; }

  TNotifyEvent OnCreate;

 private:
  std::string caption_;
};

}  // namespace ui
