#pragma once

#include "ui/controls/Control.h"
#include "ui/core/Component.h"
#include "ui/forms/Input.h"

namespace ui {

class TForm;

/// The pointer and keys of a form's window delivered as the class library
/// delivers them to its controls.
///
/// A message goes to the topmost visible, enabled control under the pointer (the one created
/// last; disabled ones and those inside them pass it on to the control beneath), or to the form
/// where there is none, in that control's client coordinates. The control a button went down on
/// keeps every message (capture) until the last button is up, wherever the pointer goes, even
/// outside the window. A left press and release on the same control clicks it (OnClick, before
/// that release's OnMouseUp); the second press of a double click, on the same control, runs
/// OnDblClick and then OnMouseDown with ssDouble, and its release does not click. A right
/// release opens the popup menu of the control under the pointer, or of its nearest parent that
/// has one with AutoPopup. The wheel goes to the control under the pointer and up its parents
/// until one handles it. Drags (ui/controls/Drag.h) take the pointer while they are active, and
/// Escape cancels them. A key that is the short cut of an item of the form's popup menu clicks
/// that item. While a popup menu is open, everything goes to it instead. The pointer's
/// shape follows the control under it (see UpdateShape), and hints hear where it is.
class TPointerRouter : public TComponent {
 public:
  /// The router of `form`'s input; the form owns it.
  explicit TPointerRouter(TForm& form);
  ~TPointerRouter() override;
  std::string_view ClassName() const override { return "TPointerRouter"; }

  /// Delivers one pointer message of the form's window (client coordinates).
  void Pointer(const TPointerMessage& message);
  /// Delivers one key message of the form's window.
  void Key(const TKeyMessage& message);
  /// Ends the capture, a click under way and the form's drag (which then ends as cancelled):
  /// a modal window or a menu takes the input.
  void CancelMode();
  /// Asks the window for the pointer's shape where it is: Screen().Cursor unless crDefault, the
  /// drag's cursor, or the Cursor of the control under it (or that has the capture), of its
  /// nearest parent where that is crDefault. Asks only when the shape changes.
  void UpdateShape();
  /// A new window shows the form, with the default shape.
  void HostChanged() { shown_ = crDefault; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void Move(const TPointerMessage& message);
  void Down(const TPointerMessage& message);
  void Up(const TPointerMessage& message);
  void Wheel(const TPointerMessage& message);
  void Left();
  void ContextPopup(TPoint at);
  /// The enabled control at a point of the form, or the form.
  TControl* TargetAt(TPoint at) const;
  /// `at` (form client coordinates) in `control`'s client coordinates.
  TPoint ToControl(const TControl& control, TPoint at) const;
  TPoint ToScreen(TPoint at) const;
  /// Remembers `control` in one of the fields below, hearing when it goes away.
  void Keep(TControl*& field, TControl* control);
  bool Inside(TPoint at) const;
  /// The form's drag is going on.
  bool Dragging() const;

  TForm* form_;                  ///< null once the form is gone
  TControl* capture_ = nullptr;  ///< where the messages go while a button is held
  TControl* clicked_ = nullptr;  ///< the left press that may become a click
  TControl* pressed_ = nullptr;  ///< the last press's control, for double clicks
  TControl* current_ = nullptr;  ///< the control a message is being delivered to
  TMouseButton pressed_button_ = mbLeft;
  TShiftState held_;           ///< the buttons down (ssLeft, ssRight, ssMiddle)
  bool drag_press_ = false;    ///< the left press started an automatic drag
  TPoint at_;                  ///< the pointer's last place, form client coordinates
  bool inside_ = false;        ///< and whether that is inside the window
  TCursor shown_ = crDefault;  ///< what the window was asked to show
};

}  // namespace ui
