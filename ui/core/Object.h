// Root classes: TObject (anything that can be a Sender) and TPersistent (assignable objects).
#pragma once

#include <functional>
#include <string_view>
#include <utility>

namespace ui {

class TObject {
 public:
  virtual ~TObject() = default;
  // The class's own name as forms and messages spell it ("TVantrel").
  virtual std::string_view ClassName() const { return "TObject"; }
};

// An event without arguments beyond its sender (OnClick, OnChange, OnTimer, OnCreate).
using TNotifyEvent = std::function<void(TObject* sender)>;

// Runs an event, when it has a handler, through a copy of the handler: a handler may free the
// object that holds it.
template <class E, class... A>
void Fire(const E& event, A&&... args) {
  if (!event) return;
  const E handler = event;
  handler(std::forward<A>(args)...);
}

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
