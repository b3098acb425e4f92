// Root classes: TObject (anything that can be a Sender) and TPersistent (assignable objects).
#pragma once

#include <functional>
#include <string_view>

namespace ui {

class TObject {
 public:
  virtual ~TObject() = default;
  // The class's own name as forms and messages spell it ("TVantrel").
  virtual std::string_view ClassName() const { return "TObject"; }
};

// An event without arguments beyond its sender (OnClick, OnChange, OnTimer, OnCreate).
using TNotifyEvent = std::function<void(TObject* sender)>;

class TPersistent : public TObject {
 public:
  std::string_view ClassName() const override { return "TPersistent"; }
  // Copies src into this object. Classes that know src override; otherwise src is asked to
  // assign itself (AssignTo), which raises EConvertError "Cannot assign a X to a Y".
  // A null src is passed on as well, so that classes that accept nil can handle it.
  virtual void Assign(const TPersistent* src);

 protected:
  virtual void AssignTo(TPersistent* dest) const;
};

}  // namespace ui
