/*
 * Shows an open popup menu as one window per level, while tracker_ decides what is selected, open
 * or chosen. Input comes from a level's window or from the main window; pointer places are turned
 * into screen coordinates for the tracker, and Sync then makes the windows match its levels. Track
 * waits in a nested loop until the tracker is done, so the menu's state lives on the stack of that
 * call.
 */
#include "ui/forms/PopupMenuWindow.h"

#include <utility>

#include "ui/forms/Application.h"
#include "ui/forms/Screen.h"
#include "ui/graphics/Canvas.h"

namespace ui {
namespace {

// Returns a reference to the pointer itself, so that Track can exchange and later restore it.
TPopupMenuWindow*& ActiveMenu() {
  static TPopupMenuWindow* active = nullptr;
  return active;
}

TRect ScreenRect() {
  return TRect{0, 0, Screen().Width(), Screen().Height()};
}

}  // namespace

// The window of one open level; its pointer and keys go to the menu.
class TPopupMenuWindow::TLevelWindow : public TOwnWindowClient {
 public:
  TLevelWindow(TPopupMenuWindow& owner, const TMenuTracker::TLevel& level, const std::string& name)
      : owner_(owner), parent_(level.parent), bounds_(level.bounds) {
    TOwnWindowRequest request;
    request.kind = owMenu;
    request.bounds = bounds_;
    request.caption = name;
    window_ = owner_.system_.OpenWindow(request, *this);
  }

  // Sync keeps a window only while both parent and bounds match; a level that moved gets a new
  // one.
  bool Shows(const TMenuTracker::TLevel& level) const {
    return level.parent == parent_ && level.bounds == bounds_;
  }

  // Draws the level when its selection changed since it was last drawn.
  void Paint(const TMenuTracker::TLevel& level) {
    if (level.selected == painted_) return;
    TSurface& surface = window_->Surface();
    TSurfaceCanvas canvas(surface);
    level.view.Paint(canvas, level.selected);
    window_->Present(TRect{0, 0, surface.Width(), surface.Height()});
    painted_ = level.selected;
  }

  void OwnWindowPointer(const TPointerMessage& message) override {
    // The bounds are on the screen: a message at (5, 8) in a level at (300, 200) becomes (305,
    // 208).
    owner_.Pointer(message.action, TPoint{bounds_.Left + message.x, bounds_.Top + message.y});
  }
  void OwnWindowKey(const TKeyMessage& message) override { owner_.Key(message); }
  // The display took the level away (a compositor dismisses a menu at a click outside the
  // program's windows): the menu closes without a choice.
  void OwnWindowCloseRequest() override { owner_.Close(); }

 private:
  // Must differ from any selection a level can have, or the first Paint would draw nothing.
  static constexpr int kNeverPainted = -2;
  TPopupMenuWindow& owner_;
  const TMenuItem* parent_;
  TRect bounds_;
  int painted_ = kNeverPainted;
  std::unique_ptr<TOwnWindow> window_;
};

TPopupMenuWindow::TPopupMenuWindow(TWindowSystem& system, TPopupMenu& menu, TPoint at)
    : system_(system), name_(menu.Name()), tracker_(menu, at, ScreenRect(), Screen().MenuFont()) {}

TPopupMenuWindow::~TPopupMenuWindow() {
  // The level windows refer to this object, so they go before its members do.
  windows_.clear();
}

TPopupMenuWindow* TPopupMenuWindow::Active() {
  return ActiveMenu();
}

TMenuItem* TPopupMenuWindow::Track(TWindowSystem& system, TPopupMenu& menu, TPoint at) {
  // The pointer's capture, a drag, a hint and any menu open before end here.
  Application().CancelModes();
  TPopupMenuWindow popup(system, menu, at);
  popup.outer_ = std::exchange(ActiveMenu(), &popup);
  // Declared after popup and so destroyed first: Active stops naming popup before it is gone, also
  // when something throws.
  struct Restore {
    TPopupMenuWindow& popup;
    ~Restore() { ActiveMenu() = popup.outer_; }
  } restore{popup};
  popup.Sync();
  const bool closed = system.RunUntil([&popup] { return popup.tracker_.Done(); });
  return closed ? popup.tracker_.Chosen() : nullptr;
}

void TPopupMenuWindow::Close() {
  // Closes no window here, as the call can come from a level window's own handler; they go when
  // Track returns.
  tracker_.Close();
}

void TPopupMenuWindow::Pointer(TPointerAction action, TPoint at) {
  switch (action) {
    case paMove:
      tracker_.PointerMove(at);
      break;
    case paDown:
      tracker_.PointerDown(at);
      break;
    case paUp:
      tracker_.PointerUp(at);
      break;
    case paLeave:
      tracker_.PointerLeft();
      break;
    case paWheel:
      return;
  }
  Sync();
}

void TPopupMenuWindow::MainWindowPointer(const TPointerMessage& message, TPoint origin) {
  Pointer(message.action, TPoint{origin.X + message.x, origin.Y + message.y});
}

void TPopupMenuWindow::Key(const TKeyMessage& message) {
  if (message.action != kaDown) return;
  tracker_.Key(message.key, message.shift);
  Sync();
}

void TPopupMenuWindow::Sync() {
  if (tracker_.Done()) return;  // the windows close with the menu
  const auto& levels = tracker_.Levels();
  std::size_t same = 0;
  // Keeps the leading windows that still fit. With A, B, C shown and levels A, D wanted, same is
  // 1: B and C close, D opens, and A is redrawn only if its selection changed.
  while (same < windows_.size() && same < levels.size() && windows_[same]->Shows(levels[same]))
    ++same;
  windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(same), windows_.end());
  for (std::size_t i = same; i < levels.size(); ++i)
    windows_.push_back(std::make_unique<TLevelWindow>(*this, levels[i], name_));
  for (std::size_t i = 0; i < levels.size(); ++i) windows_[i]->Paint(levels[i]);
}

}  // namespace ui
