// TControl (a rectangle on a parent that can be shown, hidden and repainted) and TWinControl (a
// parent: it holds a surface and paints its child controls into it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/ControlEvents.h"
#include "ui/controls/Cursors.h"
#include "ui/core/Component.h"
#include "ui/core/Keys.h"
#include "ui/graphics/Color.h"
#include "ui/graphics/GraphicsObjects.h"
#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"

namespace ui {

class TWinControl;
class TPopupMenu;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
using enum TAlign;

enum class TDragMode { dmManual, dmAutomatic };
using enum TDragMode;

// Bevel styles of panels and graphs, held in one byte.
enum class TPanelBevel : std::uint8_t { bvNone, bvLowered, bvRaised };
using enum TPanelBevel;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;
  std::string_view ClassName() const override { return "TControl"; }

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  // Streams nest a control inside its parent.
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Each setter stores at once and marks the old and the new area of the parent for repainting.
  void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
  void SetTop(int value) { SetBounds(left_, value, width_, height_); }
  void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
  void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const;  // in the parent's coordinates
  TRect ClientRect() const { return TRect{0, 0, width_, height_}; }

  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign value);

  // Marks the control's area for a later repaint; draws nothing.
  virtual void Invalidate();
  // Entry of the parent's repaint, for controls that paint on their parent's surface: paints
  // `area` (parent coordinates) of the control. The base paints nothing.
  virtual void PaintRequest(const TRect& /*area*/) {}

  // Attributes that controls publish for forms; they do not change how this library paints
  // unless a control uses them.
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  TFont& Font() { return font_; }
  bool ParentColor() const { return parent_color_; }
  void SetParentColor(bool value) { parent_color_ = value; }
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool value) { parent_font_ = value; }

  // A disabled control gets no pointer input: it goes to the enabled control beneath, or to
  // the parent. So does every control inside a disabled parent.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // "short|long": the short part shows in the hint window.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value) { hint_ = value; }
  // Whether the hint shows: the parent's ShowHint while ParentShowHint is True (and there is a
  // parent), the control's own otherwise. Assigning ShowHint makes it the control's own
  // (ParentShowHint False); ParentShowHint False keeps the value it had.
  bool ShowHint() const;
  void SetShowHint(bool value);
  bool ParentShowHint() const { return parent_show_hint_; }
  void SetParentShowHint(bool value);
  // The pointer's shape over the control; crDefault takes the parent's.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor value);
  // The pointer's shape while the control is dragged over a target that accepts it.
  TCursor DragCursor() const { return drag_cursor_; }
  void SetDragCursor(TCursor value) { drag_cursor_ = value; }
  // dmAutomatic: a left press starts a drag (Mouse().DragImmediate, DragThreshold) instead of
  // reaching OnMouseDown; dmManual: only BeginDrag does.
  TDragMode DragMode() const { return drag_mode_; }
  void SetDragMode(TDragMode value) { drag_mode_ = value; }
  // The menu a right click opens (the parent's where null); cleared when the menu goes away.
  TPopupMenu* PopupMenu() const { return popup_menu_; }
  void SetPopupMenu(TPopupMenu* value);

  // The screen point of the client area's top left corner; without a window, the control's
  // place (Left, Top) as if its parent's client area began at the screen's corner.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint point) const;
  TPoint ScreenToClient(TPoint point) const;
  // The parent of parents (a form), or the control itself when it has none.
  TControl* TopLevel();

  // Drags. BeginDrag starts one now (OnStartDrag, then the drag cursor), or when `immediate` is
  // false, once the pointer has moved `threshold` pixels (below 0: Mouse().DragThreshold) with
  // the left button held; EndDrag drops where the pointer is (`drop`) or cancels. Dragging is
  // true from BeginDrag to the end.
  void BeginDrag(bool immediate, int threshold = -1);
  void EndDrag(bool drop);
  bool Dragging() const;

  // The events, with the class library's arguments.
  TNotifyEvent OnClick, OnDblClick;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;
  TStartDragEvent OnStartDrag;

  // Where the forms deliver input (client coordinates); each runs its event. Overrides call
  // the base to keep it.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void Click();
  virtual void DblClick();
  // True when OnMouseWheel handled it.
  virtual bool MouseWheel(TShiftState shift, int wheel_delta, TPoint mouse_pos);
  // The drag's parts for a target and for the source. DragOver returns Accept: true when
  // OnDragOver is assigned and leaves it so, false without a handler.
  virtual bool DragOver(TObject* source, int x, int y, TDragState state);
  virtual void DragDrop(TObject* source, int x, int y);
  virtual void DoStartDrag(TDragObject*& drag_object);
  virtual void DoEndDrag(TObject* target, int x, int y);

 protected:
  // Clears the popup menu reference when the menu goes away.
  void Notification(TComponent* component, TOperation operation) override;
  // Tells the top-level parent that the pointer's shape may have to change.
  void PointerShapeChanged();

 private:
  friend class TWinControl;  // the parent alone links and unlinks its controls
  TWinControl* parent_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
  TAlign align_ = alNone;
  TColor color_ = clBtnFace;
  TFont font_;
  bool parent_color_ = true;
  bool parent_font_ = true;
  bool enabled_ = true;
  std::string hint_;
  bool show_hint_ = false;
  bool parent_show_hint_ = true;
  TCursor cursor_ = crDefault;
  TCursor drag_cursor_ = crDrag;
  TDragMode drag_mode_ = dmManual;
  TPopupMenu* popup_menu_ = nullptr;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  // Frees the child controls first, before anything else it owns.
  ~TWinControl() override;
  std::string_view ClassName() const override { return "TWinControl"; }

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(index); }
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);

  // The drawing surface of the client area; child controls draw into it.
  TSurface& Surface() { return surface_; }
  virtual int ClientWidth() const { return Width(); }
  virtual int ClientHeight() const { return Height(); }
  // A new size takes a new surface first: when its memory cannot be had (rtl::EOutOfMemory),
  // the bounds and the surface stay as they were.
  void SetBounds(int left, int top, int width, int height) override;

  // Marks part of the client area for a later repaint.
  virtual void InvalidateRect(const TRect& area);
  void Invalidate() override { InvalidateRect(TRect{0, 0, ClientWidth(), ClientHeight()}); }
  // Repaints what is marked: erases it with Color and asks each visible child control there to
  // paint, in creation order. Returns the area that was repainted.
  TRect Update();
  // Something is marked that Update has not repainted yet.
  bool UpdatePending() const { return !invalid_.IsEmpty(); }
  // Repaints `area` now, whether or not it is marked.
  void PaintArea(const TRect& area);

  // Called after pixels of the surface changed outside a repaint (a control drawing at once),
  // with the touched area: a window shows it here. The base does nothing.
  virtual void SurfaceChanged(const TRect& /*area*/) {}

  // Lays out aligned child controls (alTop and friends) in the client area.
  void Realign();

  // The topmost visible control at `point` of the client area, looking into child containers
  // (the one created last is on top); disabled controls, and everything inside them, count only
  // with `allow_disabled`. Null where there is none.
  TControl* ControlAtPos(TPoint point, bool allow_disabled) const;
  // A control's cursor, the drag or the screen's cursor changed: a window showing this
  // container shows the pointer's new shape. The base does nothing.
  virtual void UpdatePointerShape() {}

 private:
  std::vector<TControl*> controls_;
  TSurface surface_;
  TRect invalid_;
  bool aligning_ = false;
};

}  // namespace ui
