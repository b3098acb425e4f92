/*
 * Turns a window's pointer and key messages into calls on the form's controls. Pointer first
 * records the place in at_; the handler of the action then takes the captured control or the one
 * under the pointer and converts the point to its coordinates. Code called on the way may destroy
 * controls or the form, so Notification clears the remembered pointers, and the handlers look at
 * form_ and current_ again before they go on. Down and Up share held_, clicked_ and drag_press_,
 * which tell a click from a double click or a drag.
 */
#include "ui/forms/PointerRouter.h"

#include "ui/controls/Drag.h"
#include "ui/controls/Mouse.h"
#include "ui/forms/Application.h"
#include "ui/forms/Form.h"
#include "ui/forms/HintController.h"
#include "ui/forms/PopupMenuWindow.h"
#include "ui/forms/Screen.h"
#include "ui/menus/PopupMenu.h"

namespace ui {
namespace {

constexpr int kWheelDelta = 120;  // one step of the wheel

}  // namespace

TPointerRouter::TPointerRouter(TForm& form) : TComponent(nullptr), form_(&form) {
  FreeNotification(&form);
}

TPointerRouter::~TPointerRouter() = default;

void TPointerRouter::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == form_) form_ = nullptr;
  // One control can be in several fields at once, so the loop goes on after a match.
  for (TControl** field : {&capture_, &clicked_, &pressed_, &current_})
    if (*field == component) *field = nullptr;
}

void TPointerRouter::Keep(TControl*& field, TControl* control) {
  field = control;
  // The form is left out because the constructor already asked to hear of its removal.
  if (control != nullptr && control != form_) FreeNotification(control);
}

TControl* TPointerRouter::TargetAt(TPoint at) const {
  TControl* c = form_->ControlAtPos(at, false);
  return c != nullptr ? c : form_;
}

TPoint TPointerRouter::ToControl(const TControl& control, TPoint at) const {
  // Takes off the offset of the control and of each parent below the form: for a button at (10, 5)
  // in a panel at (100, 50), the form point (115, 60) becomes (105, 55), then (5, 5).
  for (const TControl* c = &control; c != nullptr && c != form_; c = c->Parent()) {
    at.X -= c->Left();
    at.Y -= c->Top();
  }
  return at;
}

TPoint TPointerRouter::ToScreen(TPoint at) const {
  return form_->ClientToScreen(at);
}

bool TPointerRouter::Inside(TPoint at) const {
  return TRect{0, 0, form_->ClientWidth(), form_->ClientHeight()}.Contains(at.X, at.Y);
}

bool TPointerRouter::Dragging() const {
  const TControl* source = TDragOperation::Current().Source();
  // A drag that began in another form does not count, so Escape and CancelMode here leave it
  // alone.
  return source != nullptr && const_cast<TControl*>(source)->TopLevel() == form_;
}

void TPointerRouter::Pointer(const TPointerMessage& message) {
  if (form_ == nullptr) return;
  if (TPopupMenuWindow* popup = TPopupMenuWindow::Active()) {
    popup->MainWindowPointer(message, form_->ClientOrigin());
    return;
  }
  // A leave message does not change at_, which keeps the last known place.
  if (message.action != paLeave) {
    at_ = TPoint{message.x, message.y};
    inside_ = Inside(at_);
    Mouse().SetCursorPos(ToScreen(at_));
  }
  switch (message.action) {
    case paMove:
      Move(message);
      break;
    case paDown:
      Down(message);
      break;
    case paUp:
      Up(message);
      break;
    case paWheel:
      Wheel(message);
      break;
    case paLeave:
      Left();
      break;
  }
  if (form_ != nullptr) UpdateShape();
}

void TPointerRouter::Move(const TPointerMessage& message) {
  // A drag that takes the move ends it here, so neither hints nor controls hear of it.
  if (TDragOperation::Current().Move(ToScreen(at_))) return;
  if (held_.Empty()) {
    // Hints show over disabled controls too.
    TControl* over = inside_ ? form_->ControlAtPos(at_, true) : nullptr;
    if (over == nullptr && inside_) over = form_;
    Application().Hints().PointerOver(over, ToScreen(at_));
  }
  if (form_ == nullptr) return;
  TControl* target = capture_ != nullptr ? capture_ : TargetAt(at_);
  const TPoint p = ToControl(*target, at_);
  target->MouseMove(message.shift, p.X, p.Y);
}

void TPointerRouter::Down(const TPointerMessage& message) {
  Application().Hints().Cancel();
  TDragOperation& drag = TDragOperation::Current();
  if (drag.Active()) {
    // The drag has the pointer; a right press cancels it.
    if (message.button == mbRight) drag.Cancel();
    return;
  }
  if (form_ == nullptr) return;
  TControl* target = capture_ != nullptr ? capture_ : TargetAt(at_);
  // Only the first button down sets the capture; a second button pressed meanwhile goes to the
  // same control.
  if (held_.Empty()) {
    Keep(capture_, target);
    drag_press_ = false;
  }
  held_.Include(HeldState(message.button));
  // The second press of a double click counts only on the control of the first.
  const bool double_click = message.clicks >= 2 && message.clicks % 2 == 0 && target == pressed_ &&
                            message.button == pressed_button_;
  // Stored after double_click is worked out, which needs the control and button of the press
  // before. Even counts qualify: of four quick presses on one control, the second and fourth are
  // double.
  Keep(pressed_, target);
  pressed_button_ = message.button;
  TShiftState shift = message.shift;
  // The window system's ssDouble is dropped, since its two presses may have hit different
  // controls.
  shift.Exclude(ssDouble);
  if (double_click) shift.Include(ssDouble);
  Keep(current_, target);
  // A press that starts an automatic drag returns early, so the control gets no MouseDown for it.
  if (message.button == mbLeft && target->DragMode() == dmAutomatic &&
      !target->ComponentState().Contains(csDesigning)) {
    drag_press_ = true;
    target->BeginDrag(Mouse().DragImmediate(), Mouse().DragThreshold());
    return;
  }
  if (message.button == mbLeft) {
    if (double_click) {
      clicked_ = nullptr;
      target->DblClick();
      // DblClick may have destroyed target. Notification then cleared current_, so comparing the
      // pointers shows it without touching the object.
      if (form_ == nullptr || current_ != target) return;
    } else {
      Keep(clicked_, target);
    }
  }
  const TPoint p = ToControl(*target, at_);
  target->MouseDown(message.button, shift, p.X, p.Y);
}

void TPointerRouter::Up(const TPointerMessage& message) {
  held_.Exclude(HeldState(message.button));
  TControl* target = capture_ != nullptr ? capture_ : TargetAt(at_);
  // Cleared after target was read, so the last release still reaches the captured control.
  if (held_.Empty()) capture_ = nullptr;
  TDragOperation& drag = TDragOperation::Current();
  if (message.button == mbLeft && (drag.Active() || drag_press_)) {
    // The press belonged to a drag: the release drops it, and clicks nothing.
    drag_press_ = false;
    clicked_ = nullptr;
    drag.Drop(ToScreen(at_));
    return;
  }
  if (drag.Active()) return;
  // A drag waiting for its threshold ends unseen; the press was an ordinary one.
  if (message.button == mbLeft && drag.Waiting()) drag.Drop(ToScreen(at_));
  if (form_ == nullptr) return;
  Keep(current_, target);
  const TPoint p = ToControl(*target, at_);
  if (message.button == mbLeft && clicked_ == target && target != nullptr) {
    clicked_ = nullptr;
    // The capture also brings releases made outside the control; those do not click, but MouseUp
    // still follows.
    if (target->ClientRect().Contains(p.X, p.Y)) target->Click();
    if (form_ == nullptr || current_ != target) return;
  }
  target->MouseUp(message.button, message.shift, p.X, p.Y);
  if (form_ == nullptr) return;
  if (message.button == mbRight) ContextPopup(at_);
}

void TPointerRouter::ContextPopup(TPoint at) {
  // With the capture a right release can come from outside the window, where no menu opens.
  if (!Inside(at)) return;
  for (TControl* c = TargetAt(at); c != nullptr; c = c->Parent()) {
    TPopupMenu* menu = c->PopupMenu();
    // A menu with AutoPopup off does not end the search; a parent's menu may still open.
    if (menu == nullptr || !menu->AutoPopup()) continue;
    menu->SetPopupComponent(c);
    const TPoint s = ToScreen(at);
    menu->Popup(s.X, s.Y);
    return;
  }
}

void TPointerRouter::Wheel(const TPointerMessage& message) {
  TControl* target = capture_ != nullptr ? capture_ : TargetAt(at_);
  const TPoint s = ToScreen(at_);
  for (TControl* c = target; c != nullptr; c = c->Parent()) {
    // Keeping c in current_ makes its removal during MouseWheel visible below, before c->Parent()
    // is read.
    Keep(current_, c);
    // Two steps away from the user arrive as 240, one step towards the user as -120.
    if (c->MouseWheel(message.shift, message.wheel * kWheelDelta, s)) return;
    if (form_ == nullptr || current_ != c) return;
  }
}

void TPointerRouter::Left() {
  inside_ = false;
  // While a button is held the capture goes on outside the window, so the hints are not told.
  if (held_.Empty()) Application().Hints().PointerLeft();
}

void TPointerRouter::Key(const TKeyMessage& message) {
  if (TPopupMenuWindow* popup = TPopupMenuWindow::Active()) {
    popup->Key(message);
    return;
  }
  // Key releases and typed text end here; only key presses can cancel a drag or match a short cut.
  if (message.action != kaDown || form_ == nullptr) return;
  if (message.key == VK_ESCAPE && Dragging()) {
    TDragOperation::Current().Cancel();
    return;
  }
  // The form's popup menu answers its items' short cuts.
  if (TPopupMenu* menu = form_->PopupMenu())
    if (TMenuItem* item = menu->FindShortCut(ShortCut(message.key, message.shift))) item->Click();
}

// With clicked_ cleared, the release of a button still held now cannot click.
void TPointerRouter::CancelMode() {
  capture_ = nullptr;
  clicked_ = nullptr;
  held_ = TShiftState{};
  drag_press_ = false;
  if (Dragging()) TDragOperation::Current().Cancel();
}

void TPointerRouter::UpdateShape() {
  if (form_ == nullptr || form_->Host() == nullptr) return;
  TCursor shape = Screen().Cursor();
  if (shape == crDefault && Dragging() && TDragOperation::Current().Active()) {
    shape = TDragOperation::Current().Cursor();
  } else if (shape == crDefault) {
    // With no capture and the pointer outside, the form's own cursor is used. The walk stops at
    // the first control whose cursor is not crDefault.
    const TControl* over = capture_ != nullptr ? capture_ : inside_ ? TargetAt(at_) : form_;
    for (const TControl* c = over; c != nullptr && shape == crDefault; c = c->Parent())
      shape = c->Cursor();
  }
  if (shape == shown_) return;
  shown_ = shape;
  form_->SetCursorShape(shape);
}

}  // namespace ui
