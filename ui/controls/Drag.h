/// @file
/// Drag and drop between the controls of one form: the drag objects, and TDragOperation, the one
/// drag of the process (there is one pointer) that the form's input drives.
///
/// A drag starts from BeginDrag (OnStartDrag runs, the drag cursor shows). While it is active the
/// control under the pointer, enabled and visible (or the form where no control is), is its
/// target: it gets OnDragOver with dsDragEnter when the pointer comes, dsDragMove while it moves,
/// dsDragLeave when it goes or the drag ends, and says through Accept whether it takes a drop.
/// The pointer shows the source's DragCursor over a target that accepts and crNoDrop elsewhere.
/// Releasing the left button over a target that accepts drops there (its OnDragDrop); then, and
/// whenever a drag ends, the source gets OnEndDrag with the target, or nil for no drop. Escape, a
/// right press, EndDrag(False) or a modal window cancel it.
#pragma once

#include <memory>

#include "ui/controls/ControlEvents.h"
#include "ui/controls/Cursors.h"
#include "ui/core/Component.h"
#include "ui/graphics/Types.h"

namespace ui {

class TControl;
class TWinControl;

/// What is dragged. A program may make its own (in OnStartDrag); targets then get it as Source.
class TDragObject : public TObject {
 public:
  std::string_view ClassName() const override { return "TDragObject"; }
  /// The pointer's shape over a target that accepts (crDrag) or not (crNoDrop).
  virtual TCursor GetDragCursor(bool accepted, int x, int y);
};

/// A control dragged as itself: targets get the control as Source.
class TDragControlObject : public TDragObject {
 public:
  /// Drags `control`, borrowed: the drag clears it when the control goes.
  explicit TDragControlObject(TControl* control) : control_(control) {}
  std::string_view ClassName() const override { return "TDragControlObject"; }
  /// The control dragged.
  TControl* Control() const { return control_; }
  /// The control's DragCursor where accepted.
  TCursor GetDragCursor(bool accepted, int x, int y) override;

 private:
  TControl* control_;
};

/// The drag in progress, if any: one per process, as there is one pointer. Controls start it
/// (BeginDrag), the form's pointer input moves and drops it.
class TDragOperation : public TComponent {
 public:
  /// The process's drag.
  static TDragOperation& Current();
  std::string_view ClassName() const override { return "TDragOperation"; }

  /// TControl::BeginDrag: nothing while another drag goes on.
  void Begin(TControl& source, bool immediate, int threshold);
  /// The pointer moved to `at` (screen) with the left button held. Returns true when the drag
  /// took the move: it was active, or has just become so; false while it waits for its
  /// threshold (the move is then the control's).
  bool Move(TPoint at);
  /// The left button was released at `at`: a waiting drag ends without any event, an active one
  /// drops.
  void Drop(TPoint at);
  /// Ends without a drop; nothing when no drag goes on.
  void Cancel();

  /// The control dragged; null without a drag.
  TControl* Source() const { return source_; }
  /// Begun and waiting for the pointer to move far enough.
  bool Waiting() const { return source_ != nullptr && !active_; }
  /// Started: past the threshold, with a target under the pointer.
  bool Active() const { return active_; }
  /// The target under the pointer; while active.
  TControl* Target() const { return target_; }
  /// The pointer's shape while active.
  TCursor Cursor() const;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TDragOperation() : TComponent(nullptr) {}
  void Start();
  /// The target under `at`: the enabled control there in the source's form, the form itself
  /// where there is none; null outside it.
  TControl* TargetAt(TPoint at) const;
  /// Ends the drag: the target is left, gets the drop when `drop` and it accepts, then the
  /// source hears of the end.
  void Finish(bool drop);
  void SetTarget(TControl* target);
  /// What targets get as Source.
  TObject* SourceObject() const;
  void Reset();

  TControl* source_ = nullptr;
  TWinControl* form_ = nullptr;  ///< the source's top-level parent, while active
  bool active_ = false;
  bool finishing_ = false;
  TPoint start_;
  int threshold_ = 0;
  TDragObject* object_ = nullptr;  ///< the program's, or own_object_
  std::unique_ptr<TDragControlObject> own_object_;
  TControl* target_ = nullptr;
  bool accepted_ = false;
  TPoint at_;  ///< the last pointer position
};

}  // namespace ui
