/*
 * Keeps the tree of controls, their bounds and alignment, and brings their pixels to the top
 * container. A change reports its area to the parent; InvalidateRect clips and shifts it level by
 * level until the container without a parent adds it to its invalid area. Update there paints back
 * down: each container fills its own surface, asks its visible children to paint, and copies the
 * result onto its parent's surface. SurfaceChanged takes the shorter way up for pixels already
 * drawn. InsertControl and RemoveControl keep the child list and the parent pointers in step, and
 * a container deletes the children it still holds.
 */
#include "ui/controls/Control.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "ui/controls/Drag.h"
#include "ui/controls/Mouse.h"
#include "ui/graphics/Raster.h"
#include "ui/menus/PopupMenu.h"

namespace ui {
namespace {

// `r` moved by (dx, dy), its edges held to the 32-bit range.
TRect Shifted(const TRect& r, std::int64_t dx, std::int64_t dy) {
  // The sum is made in 64 bits and then clamped, so an edge at 2,147,483,647 moved by 10 stays
  // there instead of wrapping to a negative coordinate.
  auto at = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  };
  return TRect{at(r.Left + dx), at(r.Top + dy), at(r.Right + dx), at(r.Bottom + dy)};
}

}  // namespace

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// Lets go of both links while the object still exists: the menu's free notification is withdrawn,
// and the parent drops its pointer to this control.
TControl::~TControl() {
  SetPopupMenu(nullptr);
  SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (parent_ != nullptr) parent_->RemoveControl(this);
  if (parent != nullptr) parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const {
  return parent_;
}

// A component that is no TWinControl, or null, leaves the present parent in place.
void TControl::SetParentComponent(TComponent* parent) {
  if (auto* container = dynamic_cast<TWinControl*>(parent)) SetParent(container);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Unchanged bounds cost nothing, so a realignment that moves nothing causes no repaint.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  TRect old = BoundsRect();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  // Both rectangles are reported: the old one so that what lay beneath reappears, the new one so
  // that the control is drawn there.
  if (parent_ != nullptr && visible_) {
    parent_->InvalidateRect(old);
    parent_->InvalidateRect(BoundsRect());
  }
  // An aligned control does not choose its place freely, and its size decides the room of its
  // siblings. When the call comes from Realign itself, the parent's aligning_ flag turns this one
  // back.
  if (parent_ != nullptr && align_ != alNone) parent_->Realign();
}

TRect TControl::BoundsRect() const {
  // Wraps like the 32-bit arithmetic of the coordinates themselves.
  auto add = [](int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
  };
  return TRect{left_, top_, add(left_, width_), add(top_, height_)};
}

void TControl::SetVisible(bool value) {
  if (visible_ == value) return;
  visible_ = value;
  // Goes to the parent directly, because Invalidate does nothing for a hidden control and the area
  // of one just hidden would stay on the picture.
  if (parent_ != nullptr) parent_->InvalidateRect(BoundsRect());
}

void TControl::SetAlign(TAlign value) {
  if (align_ == value) return;
  align_ = value;
  if (parent_ != nullptr) parent_->Realign();
}

void TControl::Invalidate() {
  if (parent_ != nullptr && visible_) parent_->InvalidateRect(BoundsRect());
}

void TControl::SetColor(TColor value) {
  if (color_ == value) return;
  color_ = value;
  Invalidate();
}

void TControl::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // ControlAtPos can pass over disabled controls, so a pointer at rest may now be over a different
  // one.
  PointerShapeChanged();
}

bool TControl::ShowHint() const {
  // Asks upward until a control that does not follow its parent, or one without a parent, answers
  // with its own value.
  return parent_show_hint_ && parent_ != nullptr ? parent_->ShowHint() : show_hint_;
}

void TControl::SetShowHint(bool value) {
  show_hint_ = value;
  parent_show_hint_ = false;
}

void TControl::SetParentShowHint(bool value) {
  if (value == parent_show_hint_) return;
  // Has to run before the flag changes, while ShowHint still gives the parent's answer.
  if (!value) show_hint_ = ShowHint();  // it keeps what it showed
  parent_show_hint_ = value;
}

void TControl::SetCursor(TCursor value) {
  if (cursor_ == value) return;
  cursor_ = value;
  PointerShapeChanged();
}

// The menu is not owned here. The free notification announces its deletion, upon which
// Notification clears the pointer.
void TControl::SetPopupMenu(TPopupMenu* value) {
  if (popup_menu_ == value) return;
  if (popup_menu_ != nullptr) RemoveFreeNotification(popup_menu_);
  popup_menu_ = value;
  if (popup_menu_ != nullptr) FreeNotification(popup_menu_);
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component != nullptr && component == popup_menu_)
    popup_menu_ = nullptr;
}

// Adds up the positions along the parent chain, the topmost control's included. With a form at
// (100, 50) and a panel on it at (10, 20), the panel's origin is (110, 70), and its point (5, 5)
// is (115, 75) on the screen.
TPoint TControl::ClientOrigin() const {
  const TPoint base = parent_ != nullptr ? parent_->ClientOrigin() : TPoint{};
  return TPoint{base.X + left_, base.Y + top_};
}

TPoint TControl::ClientToScreen(TPoint point) const {
  const TPoint o = ClientOrigin();
  return TPoint{o.X + point.X, o.Y + point.Y};
}

TPoint TControl::ScreenToClient(TPoint point) const {
  const TPoint o = ClientOrigin();
  return TPoint{point.X - o.X, point.Y - o.Y};
}

TControl* TControl::TopLevel() {
  TControl* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  return top;
}

void TControl::PointerShapeChanged() {
  // A control without a parent is its own top level and need not be a container; then there is
  // nothing to update.
  if (auto* top = dynamic_cast<TWinControl*>(TopLevel())) top->UpdatePointerShape();
}

void TControl::BeginDrag(bool immediate, int threshold) {
  TDragOperation::Current().Begin(*this, immediate, threshold);
}

void TControl::EndDrag(bool drop) {
  TDragOperation& drag = TDragOperation::Current();
  // The drag operation is shared by the controls, so one that is not its source must not end
  // another's drag.
  if (drag.Source() != this) return;
  if (drop)
    drag.Drop(Mouse().CursorPos());
  else
    drag.Cancel();
}

bool TControl::Dragging() const {
  return TDragOperation::Current().Source() == this;
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Fire(OnMouseDown, this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  Fire(OnMouseMove, this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  Fire(OnMouseUp, this, button, shift, x, y);
}

void TControl::Click() {
  Fire(OnClick, this);
}

void TControl::DblClick() {
  Fire(OnDblClick, this);
}

bool TControl::MouseWheel(TShiftState shift, int wheel_delta, TPoint mouse_pos) {
  // Stays false without a handler, so the wheel movement counts as unhandled unless a handler says
  // otherwise.
  bool handled = false;
  Fire(OnMouseWheel, this, shift, wheel_delta, mouse_pos, handled);
  return handled;
}

bool TControl::DragOver(TObject* source, int x, int y, TDragState state) {
  // Without a handler the control refuses the drop; with one it accepts unless the handler clears
  // the flag.
  if (!OnDragOver) return false;
  bool accept = true;
  Fire(OnDragOver, this, source, x, y, state, accept);
  return accept;
}

void TControl::DragDrop(TObject* source, int x, int y) {
  Fire(OnDragDrop, this, source, x, y);
}

void TControl::DoStartDrag(TDragObject*& drag_object) {
  Fire(OnStartDrag, this, drag_object);
}

void TControl::DoEndDrag(TObject* target, int x, int y) {
  Fire(OnEndDrag, this, target, x, y);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// Each deletion shortens the list, because the child's destructor leaves its parent through
// RemoveControl. That is why the loop asks for the last element anew each time instead of
// iterating.
TWinControl::~TWinControl() {
  while (!controls_.empty()) delete controls_.back();
}

void TWinControl::InsertControl(TControl* control) {
  if (control->parent_ == this) return;
  if (control->parent_ != nullptr) control->parent_->RemoveControl(control);
  controls_.push_back(control);
  control->parent_ = this;
  if (control->Visible()) InvalidateRect(control->BoundsRect());
  if (control->Align() != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* control) {
  if (control->parent_ != this) return;
  if (control->Visible()) InvalidateRect(control->BoundsRect());
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  control->parent_ = nullptr;
  // The leaving control's strip is free again, so the remaining aligned controls are laid out
  // anew.
  if (control->Align() != alNone) Realign();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  // A mere move keeps the surface and its pixels.
  if (width == Width() && height == Height()) {
    TControl::SetBounds(left, top, width, height);
    return;
  }
  // The client size of the new bounds, asked with them in place for a moment, and a surface of
  // that size made before anything is stored.
  const int old_width = width_, old_height = height_;
  width_ = width;
  height_ = height;
  const int client_width = std::max(ClientWidth(), 0), client_height = std::max(ClientHeight(), 0);
  // The old size must be back before TControl::SetBounds runs: it compares against it to detect
  // the change and takes the old rectangle for the repaint from it. It also leaves the control
  // unchanged if making the surface throws.
  width_ = old_width;
  height_ = old_height;
  TSurface surface(client_width, client_height, ColorToPixel(Color()), surface_memory_);
  TControl::SetBounds(left, top, width, height);
  // A realignment on the way may have placed the control anew, with a surface of its own.
  if (Width() == width && Height() == height) surface_ = std::move(surface);
  Invalidate();
  Realign();
}

// Copies the pixels into a surface that uses the given memory and remembers that memory for the
// surfaces SetBounds makes later, so it has to outlive them. The new surface is made first; if
// that throws, the old one stays in use.
void TWinControl::MoveSurface(std::pmr::memory_resource* memory) {
  TSurface moved(surface_.Width(), surface_.Height(), 0, memory);
  if (surface_.Data() != nullptr)
    std::memcpy(moved.Data(), surface_.Data(),
                static_cast<std::size_t>(surface_.Stride()) *
                    static_cast<std::size_t>(surface_.Height()) * sizeof(std::uint32_t));
  surface_ = std::move(moved);
  surface_memory_ = memory;
}

void TWinControl::InvalidateRect(const TRect& area) {
  // The area is in this container's client coordinates. {5, 5, 15, 15} in a container at (20, 30)
  // goes to the parent as {25, 35, 35, 45}; a hidden container passes nothing on.
  const TRect mine = Intersect(area, TRect{0, 0, ClientWidth(), ClientHeight()});
  if (Parent() == nullptr) {
    invalid_ = Union(invalid_, mine);
    return;
  }
  if (Visible() && !mine.IsEmpty()) Parent()->InvalidateRect(Shifted(mine, Left(), Top()));
}

TRect TWinControl::Update() {
  TRect area = invalid_;
  if (area.IsEmpty()) return TRect{};
  // Cleared before painting, so that an area invalidated while painting is kept for the next
  // Update.
  invalid_ = TRect{};
  PaintArea(area);
  return area;
}

void TWinControl::PaintArea(const TRect& area) {
  TRect clip = Intersect(area, TRect{0, 0, surface_.Width(), surface_.Height()});
  if (clip.IsEmpty()) return;
  // The background goes first and the children over it in list order, so a later child covers an
  // earlier one.
  TSurfaceRaster(surface_).PaintSolid(clip, ColorToPixel(Color()));
  // A copy: a control's painting may not change the list, but must not invalidate our loop.
  std::vector<TControl*> controls = controls_;
  for (TControl* c : controls) {
    if (!c->Visible()) continue;
    const TRect part = Intersect(clip, c->BoundsRect());
    if (!part.IsEmpty()) c->PaintRequest(part);
  }
}

void TWinControl::PaintRequest(const TRect& area) {
  // The area arrives in the parent's coordinates. Left and Top are widened before the sign is
  // changed, since negating the lowest 32-bit value would overflow.
  const TRect mine =
      Shifted(area, -static_cast<std::int64_t>(Left()), -static_cast<std::int64_t>(Top()));
  PaintArea(mine);
  ShowOnParent(mine);
}

void TWinControl::SurfaceChanged(const TRect& area) {
  if (Parent() == nullptr || !Visible()) return;
  const TRect shown = ShowOnParent(area);
  // Climbs on with the part that was really copied, now in the parent's coordinates, and ends
  // where nothing shows.
  if (!shown.IsEmpty()) Parent()->SurfaceChanged(shown);
}

TRect TWinControl::ShowOnParent(const TRect& area) {
  TWinControl* parent = Parent();
  if (parent == nullptr) return TRect{};
  TSurface& target = parent->Surface();
  const TRect from = Intersect(area, TRect{0, 0, surface_.Width(), surface_.Height()});
  // Clipped to both surfaces, so the row copy stays inside each. A surface 20 wide at Left -5
  // covers -5 to 15 on the parent; 0 to 15 remains, and reading starts at its column 5.
  const TRect to =
      Intersect(Shifted(from, Left(), Top()), TRect{0, 0, target.Width(), target.Height()});
  if (to.IsEmpty()) return TRect{};
  const auto width = static_cast<std::size_t>(to.Width());
  for (int y = to.Top; y < to.Bottom; ++y)
    std::copy_n(surface_.Row(y - Top()) + (to.Left - Left()), width, target.Row(y) + to.Left);
  return to;
}

TControl* TWinControl::ControlAtPos(TPoint point, bool allow_disabled) const {
  // Runs backwards because the child painted last lies on top. A container offers its own children
  // first and answers for itself only when none is hit; a disabled one, unless allowed, is skipped
  // together with its children.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (!c->Visible() || (!allow_disabled && !c->Enabled())) continue;
    if (!c->BoundsRect().Contains(point.X, point.Y)) continue;
    if (auto* container = dynamic_cast<TWinControl*>(c))
      if (TControl* inner = container->ControlAtPos(TPoint{point.X - c->Left(), point.Y - c->Top()},
                                                    allow_disabled))
        return inner;
    return c;
  }
  return nullptr;
}

void TWinControl::Realign() {
  // Placing a child calls its SetBounds, which asks this container to realign again; the flag
  // stops that recursion.
  if (aligning_) return;
  aligning_ = true;
  // Resets the flag on the way out, also when a SetBounds throws; otherwise the container would
  // never align again.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{aligning_};
  int top = 0;
  int bottom = ClientHeight();
  int left = 0;
  int right = ClientWidth();
  auto place = [&](TAlign which) {
    for (TControl* c : controls_) {
      if (c->Align() != which || !c->Visible()) continue;
      switch (which) {
        case alTop:
          c->SetBounds(left, top, right - left, c->Height());
          // Takes the height the control has after SetBounds, which need not be the one asked for.
          top += c->Height();
          break;
        case alBottom:
          // The edge moves first, because the new bottom is the control's top.
          bottom -= c->Height();
          c->SetBounds(left, bottom, right - left, c->Height());
          break;
        case alLeft:
          c->SetBounds(left, top, c->Width(), bottom - top);
          left += c->Width();
          break;
        case alRight:
          right -= c->Width();
          c->SetBounds(right, top, c->Width(), bottom - top);
          break;
        case alClient:
          // Uses up no room, so several alClient controls get the same rectangle.
          c->SetBounds(left, top, right - left, bottom - top);
          break;
        case alNone:
          break;
      }
    }
  };
  // The order decides who gets the corners: top and bottom span the full width, left and right the
  // height between them, and alClient the rest. In a client area of 200 by 100 with a top control
  // 20 high and a left one 50 wide, alClient gets 150 by 80 at (50, 20).
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) place(a);
}

}  // namespace ui
