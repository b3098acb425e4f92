/// @file
/// Root classes: TObject (anything that can be a Sender) and TPersistent (assignable objects).
#pragma once

#include <functional>
#include <string_view>
#include <utility>

/// The class library: components, graphics, menus, controls, forms, form streams and the window
/// systems (one folder and one library per layer, each on the layers below it).
namespace ui {

/// The root of the class hierarchy: anything that can be an event's sender.
class TObject {
 public:
  virtual ~TObject() = default;
  /// The class's own name as forms and messages spell it ("TVantrel").
  virtual std::string_view ClassName() const { return "TObject"; }
};

/// An event without arguments beyond its sender (OnClick, OnChange, OnTimer, OnCreate).
using TNotifyEvent = std::function<void(TObject* sender)>;

/// Runs an event, when it has a handler, through a copy of the handler: a handler may free the
/// object that holds it.
template <class E, class... A>
void Fire(const E& event, A&&... args) {
  if (!event) return;
  const E handler = event;
  handler(std::forward<A>(args)...);
}

/// An object whose state another of a fitting class can take over (Assign), as properties
/// of object types (fonts, pens, pictures) are set.
class TPersistent : public TObject {
 public:
  std::string_view ClassName() const override { return "TPersistent"; }
  /// Copies src into this object. Classes that know src override; otherwise src is asked to
  /// assign itself (AssignTo), which raises EConvertError "Cannot assign a X to a Y".
  /// A null src is passed on as well, so that classes that accept nil can handle it.
  virtual void Assign(const TPersistent* src);

 protected:
  /// Copies this object into `dest` for Assign; the base raises EConvertError.
  virtual void AssignTo(TPersistent* dest) const;
};

}  // namespace ui
