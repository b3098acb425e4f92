/*
 * Carries one drag from the press to its end. Begin records the source, Move waits for the
 * threshold and calls Start, and further moves tell the old and new targets, until Drop or Cancel
 * leads to Finish and Reset returns to idle. Handlers called on the way may free the source or the
 * target, or end the drag, so Notification clears the pointers and the steps after a handler look
 * at the members again.
 */
#include "ui/controls/Drag.h"

#include <cstdlib>
#include <utility>

#include "ui/controls/Control.h"
#include "ui/controls/Mouse.h"

namespace ui {

TMouse& Mouse() {
  static TMouse mouse;
  return mouse;
}

TCursor TDragObject::GetDragCursor(bool accepted, int /*x*/, int /*y*/) {
  return accepted ? crDrag : crNoDrop;
}

TCursor TDragControlObject::GetDragCursor(bool accepted, int /*x*/, int /*y*/) {
  return accepted && control_ != nullptr ? control_->DragCursor() : crNoDrop;
}

TDragOperation& TDragOperation::Current() {
  // Never freed: it may watch components until the very end.
  static TDragOperation* current = new TDragOperation;
  return *current;
}

void TDragOperation::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == target_) {
    target_ = nullptr;
    accepted_ = false;
  }
  // The comparison with the own object must come before the reset, which would leave nothing to
  // compare. During Finish the Reset is left to its guard, and Finish stops when it finds the
  // source null.
  if (component == source_) {
    // Its drag object (its own) goes with it; a program's stays the program's.
    if (own_object_ && own_object_.get() == object_) object_ = nullptr;
    own_object_.reset();
    source_ = nullptr;
    if (!finishing_) Reset();
  }
}

void TDragOperation::Reset() {
  if (source_ != nullptr) RemoveFreeNotification(source_);
  if (target_ != nullptr) RemoveFreeNotification(target_);
  // Taken out first and told last, so that the form updates its pointer when the drag is already
  // idle.
  TWinControl* form = std::exchange(form_, nullptr);
  source_ = nullptr;
  target_ = nullptr;
  accepted_ = false;
  active_ = false;
  object_ = nullptr;
  own_object_.reset();
  if (form != nullptr) form->UpdatePointerShape();
}

void TDragOperation::Begin(TControl& source, bool immediate, int threshold) {
  if (source_ != nullptr) return;
  source_ = &source;
  FreeNotification(&source);
  start_ = at_ = Mouse().CursorPos();
  // A threshold of 0 is kept and starts the drag at the first move, even one of no distance.
  threshold_ = threshold < 0 ? Mouse().DragThreshold() : threshold;
  if (immediate) Start();
}

void TDragOperation::Start() {
  TDragObject* object = nullptr;
  try {
    source_->DoStartDrag(object);
  } catch (...) {
    Reset();
    throw;
  }
  // The source is also null when the handler cancelled the drag, because a drag not yet active is
  // simply reset.
  if (source_ == nullptr) return;  // freed by its own handler
  if (object == nullptr) {
    own_object_ = std::make_unique<TDragControlObject>(source_);
    object = own_object_.get();
  }
  object_ = object;
  // Set before the move below, which would otherwise take the drag as still waiting and test the
  // threshold again.
  active_ = true;
  TControl* top = source_->TopLevel();
  form_ = dynamic_cast<TWinControl*>(top);
  // The target under the pointer hears of the drag at once.
  Move(at_);
  if (form_ != nullptr) form_->UpdatePointerShape();
}

TObject* TDragOperation::SourceObject() const {
  // Decided by type, so a TDragControlObject made by a program is unwrapped too.
  if (auto* own = dynamic_cast<TDragControlObject*>(object_)) return own->Control();
  return object_;
}

TControl* TDragOperation::TargetAt(TPoint at) const {
  if (form_ == nullptr) return nullptr;
  const TPoint p = form_->ScreenToClient(at);
  if (!TRect{0, 0, form_->ClientWidth(), form_->ClientHeight()}.Contains(p.X, p.Y)) return nullptr;
  if (TControl* c = form_->ControlAtPos(p, false)) return c;
  return form_->Enabled() ? form_ : nullptr;
}

void TDragOperation::SetTarget(TControl* target) {
  // The source may be its own target: its link stays while it is the source.
  if (target_ != nullptr && target_ != source_) RemoveFreeNotification(target_);
  target_ = target;
  // A new target counts as refusing until its own DragOver has answered.
  accepted_ = false;
  if (target_ != nullptr) FreeNotification(target_);
}

bool TDragOperation::Move(TPoint at) {
  if (source_ == nullptr) return false;
  at_ = at;
  if (!active_) {
    // Each axis is measured alone: with a threshold of 5, a move of 4 by 4 still waits, and one of
    // 5 by 0 starts the drag.
    if (std::abs(at.X - start_.X) < threshold_ && std::abs(at.Y - start_.Y) < threshold_)
      return false;
    Start();
    return true;
  }
  TControl* target = TargetAt(at);
  if (target != target_) {
    if (TControl* old = target_) {
      // Cleared before the leave event, so that a handler that ends the drag does not cause a
      // second one for the same control.
      SetTarget(nullptr);
      const TPoint p = old->ScreenToClient(at);
      old->DragOver(SourceObject(), p.X, p.Y, dsDragLeave);
      if (!active_) return true;  // ended by the handler
    }
    SetTarget(target);
    if (target_ != nullptr) {
      const TPoint p = target_->ScreenToClient(at);
      const bool accept = target_->DragOver(SourceObject(), p.X, p.Y, dsDragEnter);
      // The answer is kept only if the handler left this target in place; otherwise it would be
      // credited to another target or to none.
      if (target_ == target) accepted_ = accept;
    }
  } else if (target_ != nullptr) {
    const TPoint p = target_->ScreenToClient(at);
    const bool accept = target_->DragOver(SourceObject(), p.X, p.Y, dsDragMove);
    if (target_ == target) accepted_ = accept;
  }
  // The form is null here when a handler has ended the drag.
  if (form_ != nullptr) form_->UpdatePointerShape();
  return true;
}

void TDragOperation::Drop(TPoint at) {
  if (source_ == nullptr) return;
  at_ = at;
  if (!active_) {
    Reset();
    return;
  }
  Finish(true);
}

void TDragOperation::Cancel() {
  if (source_ == nullptr) return;
  if (!active_) {
    Reset();
    return;
  }
  Finish(false);
}

// Handlers run in here may call Drop or Cancel again; the flag turns such nested calls away. The
// local guard clears it and resets the drag on every way out, exceptions included.
void TDragOperation::Finish(bool drop) {
  if (finishing_) return;
  finishing_ = true;
  struct Done {
    TDragOperation& op;
    ~Done() {
      op.finishing_ = false;
      op.Reset();
    }
  } done{*this};
  TControl* target = target_;
  // The answer to the last enter or move decides the drop; what the leave event returns is
  // ignored.
  const bool accepted = accepted_;
  if (target != nullptr) {
    const TPoint p = target->ScreenToClient(at_);
    target->DragOver(SourceObject(), p.X, p.Y, dsDragLeave);
  }
  // A handler may free the target or the source; each step looks again.
  if (source_ == nullptr) return;
  target = target_;
  const bool dropped = drop && accepted && target != nullptr;
  if (dropped) {
    const TPoint p = target->ScreenToClient(at_);
    target->DragDrop(SourceObject(), p.X, p.Y);
    if (source_ == nullptr) return;
    target = target_;
  }
  // A target freed by its own drop handler is reported as null, with the position in the source's
  // coordinates.
  TControl* end_target = dropped ? target : nullptr;
  const TPoint p = (end_target != nullptr ? end_target : source_)->ScreenToClient(at_);
  source_->DoEndDrag(end_target, p.X, p.Y);
}

TCursor TDragOperation::Cursor() const {
  if (!active_ || object_ == nullptr) return crNoDrop;
  const TControl* over = target_ != nullptr ? target_ : source_;
  const TPoint p = over != nullptr ? over->ScreenToClient(at_) : at_;
  return object_->GetDragCursor(accepted_ && target_ != nullptr, p.X, p.Y);
}

}  // namespace ui
