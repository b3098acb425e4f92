/// @file
/// TControl (a rectangle on a parent that can be shown, hidden and repainted) and TWinControl (a
/// parent: it holds a surface and paints its child controls into it).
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

/// Where a control keeps itself in its parent's client area: nowhere in particular (alNone),
/// along an edge at the parent's full width or height, or filling what the others leave.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
using enum TAlign;

/// How a control's drag starts: by the program's BeginDrag (dmManual), or by a left press.
enum class TDragMode { dmManual, dmAutomatic };
using enum TDragMode;

/// Bevel styles of panels and graphs, held in one byte.
enum class TPanelBevel : std::uint8_t { bvNone, bvLowered, bvRaised };
using enum TPanelBevel;

/// A visual component: a rectangle on a parent control that can be shown, hidden and repainted,
/// with the mouse, hint, cursor and drag behaviour the class library gives every control.
class TControl : public TComponent {
 public:
  /// Not on any parent yet: it shows once SetParent gives it one.
  explicit TControl(TComponent* owner);
  ~TControl() override;
  std::string_view ClassName() const override { return "TControl"; }

  /// The control it is shown on; null while it has none. Not the owner: the owner frees it.
  TWinControl* Parent() const { return parent_; }
  /// Moves it to `parent`'s controls (null: none), on top of the others there.
  virtual void SetParent(TWinControl* parent);
  /// Streams nest a control inside its parent.
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

  /// The place in the parent's client area, in pixels.
  int Left() const { return left_; }
  /// The place in the parent's client area, in pixels.
  int Top() const { return top_; }
  /// The size in pixels (a form's: its window's outer size).
  int Width() const { return width_; }
  /// The size in pixels (a form's: its window's outer size).
  int Height() const { return height_; }
  /// Each setter stores at once and marks the old and the new area of the parent for repainting.
  void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
  void SetTop(int value) { SetBounds(left_, value, width_, height_); }  ///< As SetLeft.
  void SetWidth(int value) { SetBounds(left_, top_, value, height_); }  ///< As SetLeft.
  void SetHeight(int value) { SetBounds(left_, top_, width_, value); }  ///< As SetLeft.
  /// All four at once: compares, stores, and marks the old and the new area of the parent.
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const;  ///< In the parent's coordinates.
  /// The control's own area, from (0, 0).
  TRect ClientRect() const { return TRect{0, 0, width_, height_}; }

  /// Whether it shows (on a parent).
  bool Visible() const { return visible_; }
  void SetVisible(bool value);  ///< Compares; marks its area of the parent.
  /// Where it keeps itself in its parent (alNone).
  TAlign Align() const { return align_; }
  void SetAlign(TAlign value);  ///< Compares; the parent lays out its aligned controls again.

  /// Marks the control's area for a later repaint; draws nothing.
  virtual void Invalidate();
  /// Entry of the parent's repaint, for controls that paint on their parent's surface: paints
  /// `area` (parent coordinates) of the control. The base paints nothing.
  virtual void PaintRequest(const TRect& /*area*/) {}

  /// The background colour (clBtnFace): a container erases with it. Like Font and the Parent
  /// flags, an attribute that controls publish for forms; it changes how this library paints
  /// only where a control uses it.
  TColor Color() const { return color_; }
  void SetColor(TColor value);  ///< Compares; repaint.
  /// The control's own font, 8 points at the screen's resolution when made.
  TFont& Font() { return font_; }
  /// Whether the control takes its parent's colour; stored for forms.
  bool ParentColor() const { return parent_color_; }
  void SetParentColor(bool value) { parent_color_ = value; }  ///< Stores only.
  /// Whether the control takes its parent's font; stored for forms.
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool value) { parent_font_ = value; }  ///< Stores only.

  /// A disabled control gets no pointer input: it goes to the enabled control beneath, or to
  /// the parent. So does every control inside a disabled parent.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);  ///< Compares; the pointer's shape may change.
  /// "short|long": the short part shows in the hint window.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value) { hint_ = value; }  ///< Stores; the next hint shows it.
  /// Whether the hint shows: the parent's ShowHint while ParentShowHint is True (and there is a
  /// parent), the control's own otherwise. Assigning ShowHint makes it the control's own
  /// (ParentShowHint False); ParentShowHint False keeps the value it had.
  bool ShowHint() const;
  void SetShowHint(bool value);  ///< Makes the value the control's own (see ShowHint).
  /// Whether ShowHint follows the parent's (True).
  bool ParentShowHint() const { return parent_show_hint_; }
  void SetParentShowHint(bool value);  ///< See ShowHint.
  /// The pointer's shape over the control; crDefault takes the parent's.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor value);  ///< Compares; the pointer's shape follows.
  /// The pointer's shape while the control is dragged over a target that accepts it.
  TCursor DragCursor() const { return drag_cursor_; }
  void SetDragCursor(TCursor value) { drag_cursor_ = value; }  ///< Stores.
  /// dmAutomatic: a left press starts a drag (Mouse().DragImmediate, DragThreshold) instead of
  /// reaching OnMouseDown; dmManual: only BeginDrag does.
  TDragMode DragMode() const { return drag_mode_; }
  void SetDragMode(TDragMode value) { drag_mode_ = value; }  ///< Stores.
  /// The menu a right click opens (the parent's where null); cleared when the menu goes away.
  TPopupMenu* PopupMenu() const { return popup_menu_; }
  /// Borrows the menu (the form owns it).
  void SetPopupMenu(TPopupMenu* value);

  /// The screen point of the client area's top left corner; without a window, the control's
  /// place (Left, Top) as if its parent's client area began at the screen's corner.
  virtual TPoint ClientOrigin() const;
  /// A point of the client area on the screen.
  TPoint ClientToScreen(TPoint point) const;
  /// A point of the screen in the client area.
  TPoint ScreenToClient(TPoint point) const;
  /// The parent of parents (a form), or the control itself when it has none.
  TControl* TopLevel();

  /// Starts a drag of this control now (OnStartDrag, then the drag cursor), or when `immediate`
  /// is false, once the pointer has moved `threshold` pixels (below 0: Mouse().DragThreshold)
  /// with the left button held; nothing while another drag goes on.
  void BeginDrag(bool immediate, int threshold = -1);
  /// Drops the drag where the pointer is (`drop`), or cancels it; nothing without a drag.
  void EndDrag(bool drop);
  /// True from BeginDrag to the drag's end.
  bool Dragging() const;

  // The events, with the class library's arguments; a handler may free the control.
  TNotifyEvent OnClick;           ///< A press and release of the left button over the control.
  TNotifyEvent OnDblClick;        ///< The second press of a double click, after its OnClick.
  TMouseEvent OnMouseDown;        ///< A button pressed over the control (client coordinates).
  TMouseEvent OnMouseUp;          ///< A button released; to the control the press went to.
  TMouseMoveEvent OnMouseMove;    ///< The pointer moved over the control, or while it holds it.
  TMouseWheelEvent OnMouseWheel;  ///< The wheel turned over the control.
  TDragOverEvent OnDragOver;      ///< A drag over the control: set Accept to take its drop.
  TDragDropEvent OnDragDrop;      ///< A drag dropped on the control, which accepted it.
  TEndDragEvent OnEndDrag;        ///< The control's own drag ended (target null: cancelled).
  TStartDragEvent OnStartDrag;    ///< The control's drag starts; may give a drag object.

  /// Where the forms deliver input (client coordinates); each runs its event. Overrides call
  /// the base to keep it.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);                     ///< As MouseDown.
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);  ///< As MouseDown.
  virtual void Click();                                                        ///< As MouseDown.
  virtual void DblClick();                                                     ///< As MouseDown.
  /// True when OnMouseWheel handled it.
  virtual bool MouseWheel(TShiftState shift, int wheel_delta, TPoint mouse_pos);
  /// The drag's parts for a target and for the source. DragOver returns Accept: true when
  /// OnDragOver is assigned and leaves it so, false without a handler.
  virtual bool DragOver(TObject* source, int x, int y, TDragState state);
  /// A drop on this control as target: runs OnDragDrop.
  virtual void DragDrop(TObject* source, int x, int y);
  /// The source's drag starts: runs OnStartDrag, which may give the drag object.
  virtual void DoStartDrag(TDragObject*& drag_object);
  /// The source's drag ended on `target` (null: cancelled): runs OnEndDrag.
  virtual void DoEndDrag(TObject* target, int x, int y);

 protected:
  /// Clears the popup menu reference when the menu goes away.
  void Notification(TComponent* component, TOperation operation) override;
  /// Tells the top-level parent that the pointer's shape may have to change.
  void PointerShapeChanged();

 private:
  friend class TWinControl;  ///< the parent alone links and unlinks its controls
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

/// A control that holds others: it keeps the surface of its client area and paints its child
/// controls into it; a form is one.
class TWinControl : public TControl {
 public:
  /// Without a surface until it is given a size.
  explicit TWinControl(TComponent* owner);
  /// Frees the child controls first, before anything else it owns.
  ~TWinControl() override;
  std::string_view ClassName() const override { return "TWinControl"; }

  /// How many controls it holds.
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  /// The child control `index`, in the order they were inserted; std::out_of_range outside.
  TControl* Controls(int index) const { return controls_.at(index); }
  /// Takes `control` in as the last child (SetParent calls it).
  void InsertControl(TControl* control);
  /// Takes `control` out of the children; its area is marked for repainting.
  void RemoveControl(TControl* control);

  /// The drawing surface of the client area; child controls draw into it.
  TSurface& Surface() { return surface_; }
  /// Where the surface takes its pixels from, at every size: null for the pixel memory of all
  /// surfaces (SetPixelMemory), or memory of a window's that shows the pixels where they lie.
  std::pmr::memory_resource* SurfaceMemory() const { return surface_memory_; }
  /// Moves the surface's pixels into a new block of `memory` (null: as SurfaceMemory), even of
  /// the memory they are in (a window's display may still read the old block), and takes later
  /// sizes from there. Raises rtl::EOutOfMemory, nothing changed, when the block cannot be had.
  void MoveSurface(std::pmr::memory_resource* memory);
  /// The client area's width: the control's, a form's without its frame.
  virtual int ClientWidth() const { return Width(); }
  /// The client area's height: the control's, a form's without its frame.
  virtual int ClientHeight() const { return Height(); }
  /// A new size takes a new surface first: when its memory cannot be had (rtl::EOutOfMemory),
  /// the bounds and the surface stay as they were.
  void SetBounds(int left, int top, int width, int height) override;

  /// Marks part of the client area for a later repaint; a container inside another marks it on
  /// the outermost container, whose repaint reaches it.
  virtual void InvalidateRect(const TRect& area);
  void Invalidate() override { InvalidateRect(TRect{0, 0, ClientWidth(), ClientHeight()}); }
  /// Repaints what is marked: erases it with Color and asks each visible child control there to
  /// paint, in creation order. Returns the area that was repainted.
  TRect Update();
  /// Something is marked that Update has not repainted yet.
  bool UpdatePending() const { return !invalid_.IsEmpty(); }
  /// Repaints `area` now, whether or not it is marked; containers inside it repaint their part
  /// and show it on this surface.
  void PaintArea(const TRect& area);
  /// As a container inside another: repaints `area` (parent coordinates) on its own surface
  /// and copies it onto the parent's.
  void PaintRequest(const TRect& area) override;

  /// Called after pixels of the surface changed outside a repaint (a control drawing at once),
  /// with the touched area: a window shows it here. A container inside another copies the area
  /// onto its parent's surface and tells the parent.
  virtual void SurfaceChanged(const TRect& area);

  /// Lays out aligned child controls (alTop and friends) in the client area.
  void Realign();

  /// The topmost visible control at `point` of the client area, looking into child containers
  /// (the one created last is on top); disabled controls, and everything inside them, count only
  /// with `allow_disabled`. Null where there is none.
  TControl* ControlAtPos(TPoint point, bool allow_disabled) const;
  /// A control's cursor, the drag or the screen's cursor changed: a window showing this
  /// container shows the pointer's new shape. The base does nothing.
  virtual void UpdatePointerShape() {}

 private:
  /// Copies `area` of the surface (client coordinates) onto the parent's surface, where the
  /// client area lies there, and returns the part of the parent's surface it covered.
  TRect ShowOnParent(const TRect& area);

  std::vector<TControl*> controls_;
  TSurface surface_;
  std::pmr::memory_resource* surface_memory_ = nullptr;
  TRect invalid_;
  bool aligning_ = false;
};

}  // namespace ui
