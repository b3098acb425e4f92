#include "WaylandRig.h"

// First: X11's macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "XInput.h"
#include "XWindow.h"
#include "ui/forms/FormWindow.h"
#include "ui/wayland/WaylandDisplay.h"
#include "ui/wayland/WaylandWindow.h"

namespace window_test {
namespace {

constexpr int kOutputWidth = 960;   // within the X server's 1024 x 768, so that the pointer
constexpr int kOutputHeight = 720;  // can come into weston's window from outside it
constexpr int kTitleBar = 24;       // the frame libdecor draws: its title bar's height,
constexpr int kButton = 32;         // and the width of each of its buttons, at its right end

// The text between `from` and `to` in `line` (after `after`), or "" when they are not there.
std::string Between(const std::string& line, const std::string& from, const std::string& to,
                    std::size_t after = 0) {
  const std::size_t a = line.find(from, after);
  if (a == std::string::npos) return "";
  const std::size_t b = line.find(to, a + from.size());
  if (b == std::string::npos) return "";
  return line.substr(a + from.size(), b - a - from.size());
}

int Number(const std::string& text) {
  return text.empty() ? 0 : std::atoi(text.c_str());
}

// "wl_surface@14" -> 14; "nil" -> 0.
int ObjectId(const std::string& text) {
  const std::size_t at = text.find('@');
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 1);
}

ui::TRect Shifted(const ui::TRect& r, ui::TPoint by) {
  return ui::TRect{r.Left + by.X, r.Top + by.Y, r.Right + by.X, r.Bottom + by.Y};
}

}  // namespace

void TWaylandRig::SetUp() {
  ASSERT_TRUE(server_.Start());
  ASSERT_TRUE(weston_.Start(server_.Display(), kOutputWidth, kOutputHeight));
  setenv("XDG_RUNTIME_DIR", weston_.RuntimeDir().c_str(), 1);
  setenv("WAYLAND_DISPLAY", weston_.Socket().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "wayland", 1);
  setenv("DISPLAY", server_.Display().c_str(), 1);
  platform_test::Watchdog(120);
  // The compositor's log of every request and event, from before the program connects.
  log_path_ = weston_.RuntimeDir() + "/protocol.log";
  log_ = std::make_unique<platform_test::TChild>(
      std::vector<std::string>{"weston-debug", "-o", log_path_, "proto"});
  ASSERT_TRUE(platform_test::WaitForFile(weston_.RuntimeDir(), "protocol.log"));
  display_ = std::make_unique<ui::TDisplay>();
  user_ = XOpenDisplay(server_.Display().c_str());
  ASSERT_NE(user_, nullptr);
  const platform_test::XWindow output =
      platform_test::WaitForWindow(user_, "Weston Compositor - screen0");
  ASSERT_NE(output.window, 0u);
  output_ = output.window;
  output.Origin(output_at_.X, output_at_.Y);
  // Weston follows the X pointer once it has come into its window from outside, and its shell
  // has the pointer once the desktop is up.
  Played(0, {"wl_pointer.enter"});
  XTestFakeMotionEvent(user_, DefaultScreen(user_), output_at_.X + kOutputWidth + 20,
                       output_at_.Y + 10, CurrentTime);
  XSync(user_, False);
  PointerOnOutput(ui::TPoint{kOutputWidth - 20, kOutputHeight - 20});
}

void TWaylandRig::TearDown() {
  display_.reset();
  elsewhere_.reset();
  log_.reset();
  if (user_ != nullptr) XCloseDisplay(user_);
  user_ = nullptr;
  weston_.Stop();
  server_.Stop();
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  platform_test::Watchdog(0);
}

std::uint64_t TWaylandRig::Now() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

int TWaylandRig::MainSurface() {
  const ui::TFormWindow* window = Host().MainWindow();
  const auto* driver =
      window != nullptr ? dynamic_cast<const ui::TWaylandWindow*>(&window->Driver()) : nullptr;
  return driver != nullptr
             ? static_cast<int>(wl_proxy_get_id(reinterpret_cast<wl_proxy*>(driver->Surface())))
             : 0;
}

std::vector<TWaylandRig::TView> TWaylandRig::Scene() {
  platform_test::TChild dump({"weston-debug", "scene-graph"});
  dump.Wait();
  std::istringstream in(dump.Out());
  std::vector<TView> views;
  bool ours = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find("\tView ") != std::string::npos && line.find("(role ") != std::string::npos) {
      TView view;
      view.role = Between(line, "(role ", ", PID ");
      view.pid = Number(Between(line, "PID ", ","));
      view.surface = Number(Between(line, "surface ID ", ","));
      view.title = Between(line, "top-level window '", "' of ");
      ours = view.pid == getpid();
      if (ours) views.push_back(view);
    } else if (ours && line.find("position: (") != std::string::npos) {
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (std::sscanf(line.c_str(), " position: (%d, %d) -> (%d, %d)", &x1, &y1, &x2, &y2) == 4)
        views.back().place = ui::TRect{x1, y1, x2, y2};
      ours = false;
    }
  }
  return views;
}

const TWaylandRig::TView* TWaylandRig::MainView(const std::vector<TView>& scene) {
  const int surface = MainSurface();
  for (const TView& view : scene)
    if (surface != 0 && view.surface == surface && view.role == "xdg_toplevel") return &view;
  return nullptr;
}

ui::TPoint TWaylandRig::Offset(const std::vector<TView>& scene) {
  // Where the compositor shows the main window, against where the program believes it is.
  const TView* main = MainView(scene);
  const ui::TFormWindow* window = Host().MainWindow();
  if (main == nullptr || window == nullptr) return ui::TPoint{};
  const ui::TRect believed = window->Driver().Client();
  return ui::TPoint{main->place.Left - believed.Left, main->place.Top - believed.Top};
}

TWaylandRig::TLogged TWaylandRig::Logged() {
  // Once the compositor answered the program's sync, it has handled and logged all the program
  // sent before it, and all it said.
  auto* display = dynamic_cast<ui::TWaylandDisplay*>(&Host().Display());
  if (display != nullptr) wl_display_roundtrip(display->Connection());
  std::ifstream in(log_path_);
  std::vector<std::string> lines;
  std::string client;
  const std::string app = std::string("set_app_id(\"") + program_invocation_short_name + "\")";
  for (std::string line; std::getline(in, line);) {
    if (line.find(app) != std::string::npos) client = Between(line, "client ", " ");
    lines.push_back(std::move(line));
  }
  TLogged logged;
  if (client.empty()) return logged;
  const std::string mark = "client " + client + " ";
  std::map<int, int> attached;  // surface -> buffer
  int cursor_surface = -1, hot_x = 0, hot_y = 0;
  for (const std::string& line : lines) {
    if (line.find(mark) == std::string::npos) continue;
    if (line.find(" ev wl_keyboard@") != std::string::npos) {
      if (line.find(".enter(") != std::string::npos)
        logged.keyboard = ObjectId(Between(line, ", ", ","));
      else if (line.find(".leave(") != std::string::npos)
        logged.keyboard = 0;
    } else if (line.find(" rq wl_pointer@") != std::string::npos &&
               line.find(".set_cursor(") != std::string::npos) {
      const std::string args = Between(line, ".set_cursor(", ")");
      std::istringstream fields(args);
      std::string serial, surface, x, y;
      std::getline(fields, serial, ',');
      std::getline(fields, surface, ',');
      std::getline(fields, x, ',');
      std::getline(fields, y, ',');
      cursor_surface = ObjectId(surface);
      hot_x = Number(x);
      hot_y = Number(y);
    } else if (line.find(" rq wl_surface@") != std::string::npos &&
               line.find(".attach(") != std::string::npos) {
      attached[ObjectId(Between(line, "rq ", "."))] = ObjectId(Between(line, ".attach(", ","));
    }
  }
  if (cursor_surface == 0)
    logged.cursor = "none";
  else if (cursor_surface > 0)
    logged.cursor = "buffer " + std::to_string(attached[cursor_surface]) + " at " +
                    std::to_string(hot_x) + "," + std::to_string(hot_y);
  return logged;
}

bool TWaylandRig::Visible() {
  return MainView(Scene()) != nullptr;
}

std::string TWaylandRig::Title() {
  const auto scene = Scene();
  const TView* main = MainView(scene);
  return main != nullptr ? main->title : std::string();
}

ui::TRect TWaylandRig::Client() {
  const auto scene = Scene();
  const TView* main = MainView(scene);
  if (main == nullptr) return ui::TRect{};
  const ui::TPoint offset = Offset(scene);
  return Shifted(main->place, ui::TPoint{-offset.X, -offset.Y});
}

ui::TPoint TWaylandRig::FrameCorner() {
  const ui::TRect client = Client();
  return ui::TPoint{client.Left, client.Top - kTitleBar};
}

ui::TWindowState TWaylandRig::State() {
  const auto scene = Scene();
  const TView* main = MainView(scene);
  if (main == nullptr) return ui::wsMinimized;
  // Maximised, the window fills the output below weston's panel.
  const ui::TRect& p = main->place;
  return p.Left == 0 && p.Right == kOutputWidth && p.Bottom == kOutputHeight ? ui::wsMaximized
                                                                             : ui::wsNormal;
}

ui::TSurface TWaylandRig::Pixels() {
  const auto scene = Scene();
  const TView* main = MainView(scene);
  if (main == nullptr) return ui::TSurface();
  const ui::TSurface output = platform_test::XWindow{user_, output_}.Pixels();
  const ui::TRect r = Intersect(main->place, ui::TRect{0, 0, output.Width(), output.Height()});
  ui::TSurface pixels(static_cast<int>(r.Width()), static_cast<int>(r.Height()));
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) pixels.Row(y - r.Top)[x - r.Left] = output.Pixel(x, y);
  return pixels;
}

std::string TWaylandRig::Cursor() {
  return Logged().cursor;
}

bool TWaylandRig::Focused() {
  const int surface = MainSurface();
  return surface != 0 && Logged().keyboard == surface;
}

std::vector<TShownWindow> TWaylandRig::OwnWindows() {
  const auto scene = Scene();
  const ui::TPoint offset = Offset(scene);
  const int main = MainSurface();
  const int keyboard = Logged().keyboard;
  // A popup shows no title: the program's name for it.
  std::map<int, std::string> titles;
  if (auto* display = dynamic_cast<ui::TWaylandDisplay*>(&Host().Display()))
    for (const ui::TWaylandWindow* w : display->Windows())
      titles[static_cast<int>(wl_proxy_get_id(reinterpret_cast<wl_proxy*>(w->Surface())))] =
          w->Title();
  std::vector<TShownWindow> shown;
  for (const TView& view : scene) {
    if (view.surface == main || (view.role != "xdg_toplevel" && view.role != "xdg_popup")) continue;
    shown.push_back(TShownWindow{view.role == "xdg_toplevel" ? view.title : titles[view.surface],
                                 Shifted(view.place, ui::TPoint{-offset.X, -offset.Y}),
                                 keyboard == view.surface});
  }
  return shown;
}

ui::TPoint TWaylandRig::Desktop() {
  // A place on the output that no window of the program's covers (weston places windows at
  // random).
  const auto scene = Scene();
  const ui::TPoint offset = Offset(scene);
  for (const ui::TPoint at :
       {ui::TPoint{kOutputWidth - 20, kOutputHeight - 20}, ui::TPoint{20, kOutputHeight - 20},
        ui::TPoint{kOutputWidth - 20, 60}, ui::TPoint{20, 60}}) {
    bool covered = false;
    for (const TView& view : scene) {
      // The pointer's shape is a view of the program's too, wherever the pointer is.
      if (view.role == "wl_pointer-cursor") continue;
      const ui::TRect& p = view.place;
      covered = covered || (at.X >= p.Left - 30 && at.X < p.Right + 30 && at.Y >= p.Top - 30 &&
                            at.Y < p.Bottom + 30);
    }
    if (!covered) return ui::TPoint{at.X - offset.X, at.Y - offset.Y};
  }
  return ui::TPoint{kOutputWidth - 20 - offset.X, kOutputHeight - 20 - offset.Y};
}

std::uintmax_t TWaylandRig::LogSize() const {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(log_path_, error);
  return error ? 0 : size;
}

std::string TWaylandRig::Told(std::uintmax_t since, const std::vector<const char*>& told) {
  // The events weston sent, as it logs them: "... ev wl_pointer@9.motion(...)"; `told` names
  // them as "wl_pointer.motion".
  std::ifstream in(log_path_);
  in.seekg(static_cast<std::streamoff>(since));
  for (std::string line; std::getline(in, line);) {
    const std::size_t ev = line.find(" ev ");
    if (ev == std::string::npos) continue;
    const std::size_t at = line.find('@', ev), dot = line.find('.', at), open = line.find('(', dot);
    if (at == std::string::npos || dot == std::string::npos || open == std::string::npos) continue;
    const std::string event = line.substr(ev + 4, at - ev - 4) + line.substr(dot, open - dot);
    for (const char* what : told)
      if (event == what) return event;
  }
  return "";
}

std::string TWaylandRig::Played(std::uintmax_t since, const std::vector<const char*>& told) {
  // All input goes through XTest, which the X server handles in the order played, and weston's
  // X11 backend reads in that order. Weston has taken it once it tells a client of it (or its
  // shell of a grab it began); the next input then meets what this one brought about. Input
  // that weston tells nobody of is in order all the same.
  XSync(user_, False);
  if (told.empty()) return "";
  const int watch = inotify_init1(IN_CLOEXEC);
  inotify_add_watch(watch, log_path_.c_str(), IN_MODIFY);
  const std::uint64_t give_up = Now() + Patience();
  std::string taken;
  while ((taken = Told(since, told)).empty() && Now() < give_up) {
    pollfd changed{watch, POLLIN, 0};
    if (poll(&changed, 1, 100) > 0) {
      char events[4096];
      (void)!read(watch, events, sizeof events);
    }
  }
  close(watch);
  if (taken.empty()) {
    ADD_FAILURE() << "weston did not take the input: it told no client " << told.front();
    return "";
  }
  // Weston tells all of one input in one go (a leave, an enter, a motion, to each of a client's
  // objects); once it answers a sync sent now it has, and the next input's log begins after.
  if (auto* display = dynamic_cast<ui::TWaylandDisplay*>(&Host().Display()))
    wl_display_roundtrip(display->Connection());
  return taken;
}

bool TWaylandRig::MenuGrabs(ui::TPoint at) {
  // While a menu of the program's holds the seat, weston tells only the program, and only of
  // the pointer over its windows.
  auto* display = dynamic_cast<ui::TWaylandDisplay*>(&Host().Display());
  if (display == nullptr) return false;
  bool menu = false;
  for (const ui::TWaylandWindow* w : display->Windows())
    menu = menu || (w->Kind() == ui::wkMenu && w->Shown());
  if (!menu) return false;
  for (const TView& view : Scene())
    if (view.role != "wl_pointer-cursor" && view.place.Contains(at.X, at.Y)) return false;
  return true;
}

void TWaylandRig::PointerOnOutput(ui::TPoint at, std::vector<const char*> told) {
  // Where the pointer is already the X server plays no motion, and weston may have taken the
  // pointer's focus away meanwhile (a menu under it went): the hand moves a little first.
  if (pointer_ && *pointer_ == at) PointerOnOutput(ui::TPoint{at.X - 1, at.Y}, told);
  pointer_ = at;
  if (MenuGrabs(at)) told.clear();
  const std::uintmax_t since = LogSize();
  XTestFakeMotionEvent(user_, DefaultScreen(user_), output_at_.X + at.X, output_at_.Y + at.Y,
                       CurrentTime);
  Played(since, told);
}

void TWaylandRig::PointerTo(ui::TPoint screen) {
  const ui::TPoint offset = Offset(Scene());
  PointerOnOutput(ui::TPoint{screen.X + offset.X, screen.Y + offset.Y});
}

void TWaylandRig::Button(unsigned button, bool down, std::vector<const char*> told) {
  // Outside the windows of a menu that holds the seat, weston tells nobody of a press, and
  // ends the menu's grab at the release.
  if (pointer_ && MenuGrabs(*pointer_)) {
    told.clear();
    if (!down) told.push_back("xdg_popup.popup_done");
  }
  const std::uintmax_t since = LogSize();
  XTestFakeButtonEvent(user_, button, down ? True : False, CurrentTime);
  Played(since, told);
}

void TWaylandRig::Press(ui::TMouseButton button) {
  Button(ButtonOf(button), true);
}

void TWaylandRig::Release(ui::TMouseButton button) {
  Button(ButtonOf(button), false);
}

void TWaylandRig::Type(std::uint16_t key) {
  const KeyCode code = XKeysymToKeycode(user_, KeySymOf(key));
  const std::uintmax_t since = LogSize();
  XTestFakeKeyEvent(user_, code, True, CurrentTime);
  XTestFakeKeyEvent(user_, code, False, CurrentTime);
  Played(since, {"wl_keyboard.key"});
}

void TWaylandRig::Drag(unsigned button, ui::TPoint from, ui::TPoint to) {
  const KeyCode super = XKeysymToKeycode(user_, XK_Super_L);
  PointerOnOutput(from);
  std::uintmax_t since = LogSize();
  XTestFakeKeyEvent(user_, super, True, CurrentTime);
  Played(since, {"wl_keyboard.modifiers"});
  Button(button, true, {"weston_desktop_shell.grab_cursor"});
  // The shell's grab takes the motion: the window is told its new size.
  PointerOnOutput(to, {"xdg_toplevel.configure"});
  since = LogSize();
  XTestFakeButtonEvent(user_, button, False, CurrentTime);
  XTestFakeKeyEvent(user_, super, False, CurrentTime);
  Played(since, {"wl_keyboard.modifiers"});
}

void TWaylandRig::Resize(int client_width, int client_height) {
  const auto scene = Scene();
  const TView* main = MainView(scene);
  if (main == nullptr) return;
  const ui::TRect& place = main->place;
  // As a user of weston resizes: the Super key held, the right button dragged from a corner of
  // the window by as much as the size is to change; the compositor does it alone. The corner
  // is the one with room on the output to grow towards (weston places windows at random).
  const int dw = client_width - static_cast<int>(place.Width());
  const int dh = client_height - static_cast<int>(place.Height());
  const bool right = place.Right + dw < kOutputWidth - 10;
  const bool down = place.Bottom + dh < kOutputHeight - 10;
  const ui::TPoint from{right ? std::min(place.Right, kOutputWidth) - 10 : place.Left + 10,
                        down ? std::min(place.Bottom, kOutputHeight) - 10 : place.Top + 10};
  Drag(3, from, ui::TPoint{from.X + (right ? dw : -dw), from.Y + (down ? dh : -dh)});
}

void TWaylandRig::ClickFrameButton(int from_right) {
  // The title bar is a part of the frame of its own (a subsurface), which weston places anew
  // with the window's next commit after a change of size: the click waits for it there.
  ui::TRect bar;
  const std::uint64_t give_up = Now() + Patience();
  for (bool placed = false; !placed;) {
    const auto scene = Scene();
    const TView* main = MainView(scene);
    if (main != nullptr)
      bar = ui::TRect{main->place.Left, main->place.Top - kTitleBar, main->place.Right,
                      main->place.Top};
    for (const TView& view : scene)
      placed = placed || (main != nullptr && view.role == "wl_subsurface" && view.place == bar);
    if (!placed && Now() > give_up) {
      ADD_FAILURE() << "weston shows no title bar above the window";
      return;
    }
  }
  const ui::TPoint button{bar.Right - kButton / 2 - from_right * kButton, bar.Top + kTitleBar / 2};
  // Into the title bar, then onto the button, as a hand moves.
  PointerOnOutput(ui::TPoint{button.X - kButton, button.Y});
  PointerOnOutput(button);
  Press(ui::mbLeft);
  Release(ui::mbLeft);
}

void TWaylandRig::ChangeState(ui::TWindowState state) {
  // The frame's buttons, from its right: close, maximise (and restore), minimise.
  if (state == ui::wsMinimized)
    ClickFrameButton(2);
  else if ((state == ui::wsMaximized) != (State() == ui::wsMaximized))
    ClickFrameButton(1);
}

void TWaylandRig::Close() {
  ClickFrameButton(0);
}

void TWaylandRig::FocusElsewhere() {
  // Another program's window: weston gives a new toplevel the keyboard.
  if (elsewhere_ == nullptr)
    elsewhere_ =
        std::make_unique<platform_test::TChild>(std::vector<std::string>{"weston-simple-shm"});
}

}  // namespace window_test
