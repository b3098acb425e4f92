/*
 * Drives and inspects the program's main window over user_, an X connection separate from the one
 * SDL uses. Queries look the main window up afresh through Main() and read its attributes and
 * properties from the server. Actions send requests or XTest input and mostly just flush, so their
 * effect shows up later and a step has to wait for it. With a window manager, frame and state come
 * from the properties it sets; without one they are worked out from the client's place and size.
 * SetUp() must come before all of this, since display_ and user_ are made there.
 */
#include "XRig.h"

// First: X11's macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "XInput.h"
#include "XWindow.h"
#include "ui/core/Keys.h"

namespace window_test {
namespace {

using platform_test::XWindow;

// The 32-bit values of a window's property, or nothing.
std::vector<unsigned long> Cardinals(::Display* d, ::Window w, const char* name, Atom type) {
  Atom got = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  // Xlib hands format 32 data over as an array of longs, even where a long has 64 bits, hence the
  // cast below. At most 64 values are read. A missing property or one of another type gives an
  // empty vector.
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 64, False, type, &got, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    const auto* v = reinterpret_cast<const unsigned long*>(data);
    values.assign(v, v + count);
  }
  // Outside the check above, because Xlib can allocate a buffer even when the property holds no
  // values.
  if (data != nullptr) XFree(data);
  return values;
}

ui::TRect ClientOf(::Display* d, ::Window w) {
  XWindowAttributes a{};
  XGetWindowAttributes(d, w, &a);
  int x = 0, y = 0;
  ::Window child = 0;
  // The attributes give a position relative to the parent, which under a manager is usually the
  // frame, so the origin is translated to the root. A client 200 wide at x 10 gets the right edge
  // 210, one past its last pixel.
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return ui::TRect{x, y, x + a.width, y + a.height};
}

// Every viewable window with a name under `under`, a manager's frames looked into.
void Named(::Display* d, ::Window under, std::vector<::Window>& out) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(d, under, &root, &parent, &children, &count) == 0) return;
  for (unsigned i = 0; i < count; ++i) {
    const XWindow w{d, children[i]};
    if (w.Viewable() && !w.Name().empty()) out.push_back(children[i]);
    // Goes down whether or not this window was taken: a frame without a name can still hold a
    // named client.
    Named(d, children[i], out);
  }
  if (children != nullptr) XFree(children);
}

}  // namespace

void TXRig::SetUp() {
  ASSERT_TRUE(server_.Start());
  if (window_manager_) {
    ASSERT_TRUE(manager_.Start(server_.Display()));
  }
  // The environment has to be set before display_ is made, since SDL picks its driver and its
  // server from it.
  setenv("DISPLAY", server_.Display().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  platform_test::Watchdog(120);
  display_ = std::make_unique<ui::TDisplay>();
  user_ = XOpenDisplay(server_.Display().c_str());
  ASSERT_NE(user_, nullptr);
}

void TXRig::TearDown() {
  // The program's side goes first, while the server, a member of the rig, still runs.
  display_.reset();
  if (user_ != nullptr) XCloseDisplay(user_);
  user_ = nullptr;
  platform_test::Watchdog(0);
}

// A steady clock, so setting the system time cannot shorten or stretch a wait. Patience() is in
// the same unit: 20'000'000'000 is 20 seconds.
std::uint64_t TXRig::Now() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

::Window TXRig::Main() const {
  SDL_Window* window = SDL_GetWindowFromID(display_->MainWindowId());
  SDL_SysWMinfo info;
  // SDL requires the caller's version in the struct before it fills in the rest.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return 0;
  return info.info.x11.window;
}

bool TXRig::Visible() {
  return Main() != 0 && XWindow{user_, Main()}.Viewable();
}

std::string TXRig::Title() {
  return Main() != 0 ? XWindow{user_, Main()}.Name() : std::string();
}

ui::TRect TXRig::Client() {
  return Main() != 0 ? ClientOf(user_, Main()) : ui::TRect{};
}

ui::TPoint TXRig::FrameCorner() {
  const ui::TRect client = Client();
  if (!window_manager_)
    return ui::TPoint{client.Left - ui::TForm::kFrameBorder, client.Top - ui::TForm::kClientTop};
  const auto extents = Cardinals(user_, Main(), "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (extents.size() != 4) return ui::TPoint{client.Left, client.Top};
  // The extents come as left, right, top, bottom, hence 0 and 2. A client at 101,120 with extents
  // 1, 1, 20, 5 has its frame corner at 100,100.
  return ui::TPoint{client.Left - static_cast<int>(extents[0]),
                    client.Top - static_cast<int>(extents[2])};
}

std::vector<std::string> TXRig::NetWmState() {
  std::vector<std::string> names;
  for (unsigned long atom : Cardinals(user_, Main(), "_NET_WM_STATE", XA_ATOM)) {
    char* name = XGetAtomName(user_, atom);
    names.emplace_back(name != nullptr ? name : "");
    if (name != nullptr) XFree(name);
  }
  return names;
}

ui::TWindowState TXRig::State() {
  if (!window_manager_) {
    // With no manager to record a state, a window that is not viewable counts as minimized, and so
    // does having no main window.
    if (!Visible()) return ui::wsMinimized;
    const ui::TRect screen{0, 0, DisplayWidth(user_, DefaultScreen(user_)),
                           DisplayHeight(user_, DefaultScreen(user_))};
    return Client() == screen ? ui::wsMaximized : ui::wsNormal;
  }
  const auto state = NetWmState();
  auto has = [&](const char* s) { return std::find(state.begin(), state.end(), s) != state.end(); };
  // Asked first, as a minimized window may keep its maximized atoms.
  if (has("_NET_WM_STATE_HIDDEN")) return ui::wsMinimized;
  // Both are needed: a window stretched in one direction only counts as normal.
  if (has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ"))
    return ui::wsMaximized;
  return ui::wsNormal;
}

std::optional<bool> TXRig::OnTop() {
  if (!window_manager_) return std::nullopt;  // nobody keeps the stacking
  const auto state = NetWmState();
  return std::find(state.begin(), state.end(), "_NET_WM_STATE_ABOVE") != state.end();
}

ui::TSurface TXRig::Pixels() {
  return XWindow{user_, Main()}.Pixels();
}

void TXRig::Sync() const {
  // The program's own requests reach the server before the test looks: it runs on this thread.
  SDL_Window* window = SDL_GetWindowFromID(display_->MainWindowId());
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Each connection buffers its own requests, so syncing user_ would not send SDL's. False leaves
  // the waiting events in the queue for SDL.
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    XSync(info.info.x11.display, False);
}

std::string TXRig::Cursor() {
  Sync();
  XFixesCursorImage* image = XFixesGetCursorImage(user_);
  if (image == nullptr) return "";
  // The image, as the server shows it.
  std::size_t hash = std::hash<int>()(image->width * 1000 + image->height);
  // Order counts in this hash, so the same pixels arranged differently give another value. Size
  // and hot spot go into the string as well.
  for (int i = 0; i < image->width * image->height; ++i)
    hash = hash * 31 + std::hash<unsigned long>()(image->pixels[i]);
  const std::string shape = std::to_string(image->width) + "x" + std::to_string(image->height) +
                            "@" + std::to_string(image->xhot) + "," + std::to_string(image->yhot) +
                            "#" + std::to_string(hash);
  XFree(image);
  return shape;
}

bool TXRig::Focused() {
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(user_, &focus, &revert);
  // Without the test against 0, no focus at all and no main window would compare as equal.
  return focus != 0 && focus == Main();
}

std::vector<TShownWindow> TXRig::OwnWindows() {
  std::vector<::Window> named;
  Named(user_, DefaultRootWindow(user_), named);
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(user_, &focus, &revert);
  std::vector<TShownWindow> shown;
  const ::Window main = Main();
  // A window without a process id gives an empty vector and is skipped, which also drops the one
  // FocusElsewhere() makes.
  for (::Window w : named) {
    if (w == main) continue;
    // Only the program's own: openbox names windows of its own too.
    if (Cardinals(user_, w, "_NET_WM_PID", XA_CARDINAL) !=
        std::vector<unsigned long>{static_cast<unsigned long>(getpid())})
      continue;
    shown.push_back(TShownWindow{XWindow{user_, w}.Name(), ClientOf(user_, w), focus == w});
  }
  return shown;
}

void TXRig::Resize(int client_width, int client_height) {
  // The size is the client's, without the frame. A manager may get this as a request and decide on
  // it itself.
  XResizeWindow(user_, Main(), static_cast<unsigned>(client_width),
                static_cast<unsigned>(client_height));
  XFlush(user_);
}

// Without a manager this is the reverse of FrameCorner(), which takes off the same two metrics
// that are added here.
void TXRig::MoveFrame(int left, int top) {
  // A manager places the frame where a client is asked to go (north-west gravity); without one
  // the client goes there.
  if (window_manager_)
    XMoveWindow(user_, Main(), left, top);
  else
    XMoveWindow(user_, Main(), left + ui::TForm::kFrameBorder, top + ui::TForm::kClientTop);
  XFlush(user_);
}

void TXRig::AskManager(const char* type, long a, long b, long c) {
  XEvent e{};
  // The message names the main window but goes to the root with the substructure masks, which is
  // where a manager listens.
  e.xclient.type = ClientMessage;
  e.xclient.window = Main();
  e.xclient.message_type = XInternAtom(user_, type, False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = a;
  e.xclient.data.l[1] = b;
  e.xclient.data.l[2] = c;
  // For _NET_WM_STATE this field tells the source of the request, 1 being an application.
  e.xclient.data.l[3] = 1;
  XSendEvent(user_, DefaultRootWindow(user_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(user_);
}

void TXRig::ChangeState(ui::TWindowState state) {
  const long vert = static_cast<long>(XInternAtom(user_, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  const long horz = static_cast<long>(XInternAtom(user_, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  switch (state) {
    case ui::wsMaximized:
      // Both directions travel in one message, so the manager handles them together.
      AskManager("_NET_WM_STATE", 1, vert, horz);  // add
      break;
    case ui::wsMinimized:
      XIconifyWindow(user_, Main(), DefaultScreen(user_));
      XFlush(user_);
      break;
    case ui::wsNormal:
      // A minimized window is only activated; its maximized atoms are not asked to go.
      if (State() == ui::wsMinimized)
        AskManager("_NET_ACTIVE_WINDOW", 2, CurrentTime, 0);  // as a pager asks
      else
        AskManager("_NET_WM_STATE", 0, vert, horz);  // remove
      break;
  }
}

void TXRig::Close() {
  XWindow{user_, Main()}.RequestClose();
}

void TXRig::Cover() {
  const ui::TRect client = Client();
  XSetWindowAttributes a{};
  // Keeps a manager from framing or moving the cover, so that it lies exactly over the client.
  a.override_redirect = True;
  const ::Window cover =
      XCreateWindow(user_, DefaultRootWindow(user_), client.Left, client.Top,
                    static_cast<unsigned>(client.Width()), static_cast<unsigned>(client.Height()),
                    0, CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &a);
  XMapRaised(user_, cover);
  XSync(user_, False);
  XDestroyWindow(user_, cover);
  // On return the server has already removed the cover.
  XSync(user_, False);
}

void TXRig::FocusElsewhere() {
  // Made once and kept for later calls, which only move the focus.
  if (elsewhere_ == 0) {
    elsewhere_ = XCreateSimpleWindow(user_, DefaultRootWindow(user_), 700, 500, 100, 100, 0, 0, 0);
    XStoreName(user_, elsewhere_, "elsewhere");
    XMapRaised(user_, elsewhere_);
    XSync(user_, False);
    // The map is on the screen before the focus goes to it.
    platform_test::TXWatch watch(user_);
    // X refuses the focus to a window that is not viewable, and a manager may map it some time
    // after the XSync.
    watch.Until([&] { return XWindow{user_, elsewhere_}.Viewable(); });
  }
  XSetInputFocus(user_, elsewhere_, RevertToPointerRoot, CurrentTime);
  XFlush(user_);
}

void TXRig::PointerTo(ui::TPoint screen) {
  XTestFakeMotionEvent(user_, DefaultScreen(user_), screen.X, screen.Y, CurrentTime);
  XFlush(user_);
}

void TXRig::Press(ui::TMouseButton button) {
  // The press lands wherever the pointer is, so PointerTo() goes first, as in Click().
  XTestFakeButtonEvent(user_, ButtonOf(button), True, CurrentTime);
  XFlush(user_);
}

void TXRig::Release(ui::TMouseButton button) {
  XTestFakeButtonEvent(user_, ButtonOf(button), False, CurrentTime);
  XFlush(user_);
}

void TXRig::Type(std::uint16_t key) {
  // XTest takes key codes of the server's keyboard, not symbols. Letters map to the lower-case
  // symbol and no Shift is held, so 'A' types a small a.
  const KeyCode code = XKeysymToKeycode(user_, KeySymOf(key));
  XTestFakeKeyEvent(user_, code, True, CurrentTime);
  XTestFakeKeyEvent(user_, code, False, CurrentTime);
  XFlush(user_);
}

}  // namespace window_test
