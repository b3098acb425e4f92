// The main window under a window manager from Debian (openbox), and on the bare X server: where
// the frame lands, and the window states at start-up and at run time, both ways.
#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PrivateX.h"
#include "WindowFixture.h"
#include "XWindow.h"

namespace platform_test {
namespace {

// The atoms of a window's _NET_WM_STATE.
std::vector<std::string> NetWmState(const XWindow& w) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<std::string> names;
  const Atom property = XInternAtom(w.display, "_NET_WM_STATE", False);
  // Asks for at most 64 atoms. A window without the property still gives Success, with a count of
  // 0, and so an empty list.
  if (XGetWindowProperty(w.display, w.window, property, 0, 64, False, XA_ATOM, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    // Xlib returns items of format 32 as an array of long, which has 8 bytes each on 64-bit Linux;
    // reading them as 32-bit integers would give wrong atoms.
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      char* name = XGetAtomName(w.display, atoms[i]);
      names.emplace_back(name != nullptr ? name : "");
      if (name != nullptr) XFree(name);
    }
  }
  if (data != nullptr) XFree(data);
  return names;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// A test on an X server with openbox running, shared by the tests of the suite.
class OpenboxTest : public ::testing::Test {
 protected:
  // Runs once before the suite's tests. A server that does not start, or a manager that never gets
  // ready, leaves running_ false, and SetUp then fails each test with what openbox said.
  static void SetUpTestSuite() {
    server_ = new TXServer;
    if (!server_->Start()) return;
    // DISPLAY is set for the manager's process only; the test program's own is changed in SetUp.
    wm_ = new TChild({"openbox", "--sm-disable"}, {{"DISPLAY", server_->Display()}});
    // The manager runs once it has named its check window on the root.
    ::Display* d = XOpenDisplay(server_->Display().c_str());
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    // Waits up to 500 times 20 ms, about 10 seconds. The count decides, since asking for a
    // property that is not there succeeds as well.
    for (int i = 0; i < 500 && !running_; ++i) {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      running_ = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &after, &data) == Success &&
                 count == 1;
      if (data != nullptr) XFree(data);
      if (!running_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The check window is named before the manager reads its first events, and a map request
    // made in that moment is lost: the manager is ready once it has framed a window of ours.
    if (running_) running_ = ProbeManaged(d);
    XCloseDisplay(d);
  }
  // Maps a window (again, while the manager has not framed it) until it is reparented.
  static bool ProbeManaged(::Display* d) {
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    bool framed = false;
    for (int i = 0; i < 250 && !framed; ++i) {
      // Maps again every 25 rounds of 20 ms, so each half second, ten times in the 5 seconds the
      // loop allows. A lost request left the window unmapped, so mapping it again makes a new
      // request.
      if (i % 25 == 0) {
        XMapWindow(d, probe);
        XSync(d, False);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (XQueryTree(d, probe, &root, &parent, &children, &count) != 0) {
        // The probe was created as a child of the root; any other parent is the frame the manager
        // put around it.
        framed = parent != root;
        if (children != nullptr) XFree(children);
      }
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    return framed;
  }
  static void TearDownTestSuite() {
    // The manager goes before the server it is connected to. After a failed start wm_ is null,
    // which delete accepts.
    delete wm_;
    delete server_;
  }

  void SetUp() override {
    ASSERT_TRUE(running_) << "openbox did not start (the Debian package openbox); it said: "
                          << (wm_ != nullptr ? wm_->Err() : "");
    // This fixture uses its own server and does not go through StartPrivateX, so it sets the
    // variables itself, before the TDisplay is made.
    setenv("DISPLAY", server_->Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Watchdog(60);
    display = std::make_unique<ui::TDisplay>();
    ui::TApplication::SetFormLoader({});
  }
  void TearDown() override {
    while (ui::Application().ComponentCount() > 0) delete ui::Application().Components(0);
    display.reset();
    Watchdog(0);
    // The name is empty while no test has started the private server; there is then nothing to go
    // back to.
    if (!PrivateDisplay().empty()) setenv("DISPLAY", PrivateDisplay().c_str(), 1);
  }

  XWindow MainWindow() const {
    SDL_Window* window = SDL_GetWindowFromID(display->MainWindowId());
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo looks at the version in the structure, so it has to be filled in before
    // the call.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) return XWindow{};
    return XWindow{info.info.x11.display, info.info.x11.window};
  }

  // Runs the loop; `step` every 25 ms until it returns false (or 10 s pass: a failure).
  void RunSteps(const std::function<bool(int)>& step) {
    auto* stepper = new ui::TTimer(ui::Application().MainForm());
    stepper->SetInterval(25);
    int calls = 0;
    // The callback holds references to step and to the local counter; both outlive its calls
    // because Run returns only after the loop has ended.
    stepper->SetOnTimer([&](ui::TObject*) {
      const bool more = step(++calls);
      if (calls > 400) ADD_FAILURE() << "no end after " << calls << " steps";
      if (!more || calls > 400) ui::Application().Terminate();
    });
    ui::Application().Run();
  }

  ui::TForm* CreatePlainForm(ui::TWindowState state = ui::wsNormal) {
    ui::TForm* form = nullptr;
    ui::Application().CreateForm(form);
    // The outer size of 208x127 leaves the client area of 200x100 that the tests look for.
    form->SetBounds(100, 80, 208, 127);
    form->SetCaption("Managed form");
    form->SetWindowState(state);
    return form;
  }

  std::unique_ptr<ui::TDisplay> display;
  static inline TXServer* server_ = nullptr;
  static inline TChild* wm_ = nullptr;
  static inline bool running_ = false;
};

// The frame's outer corner on the screen, from the client's place and the frame extents.
bool FrameCorner(const XWindow& w, int& x, int& y) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(w.display, "_NET_FRAME_EXTENTS", False);
  // Fewer than four values mean that the extents are not set yet; x and y are then left as they
  // were and the caller tries again.
  bool known = XGetWindowProperty(w.display, w.window, property, 0, 4, False, XA_CARDINAL, &type,
                                  &format, &count, &after, &data) == Success &&
               count == 4;
  int cx = 0, cy = 0;
  w.Origin(cx, cy);
  if (known) {
    const auto* v = reinterpret_cast<const unsigned long*>(data);
    // The values come in the order left, right, top, bottom, so 0 and 2 belong to the upper left
    // corner. With 1 on the left and 20 on top, a client at 101,100 gives 100,80.
    x = cx - static_cast<int>(v[0]);
    y = cy - static_cast<int>(v[2]);
  }
  if (data != nullptr) XFree(data);
  return known;
}

TEST_F(OpenboxTest, TheFrameLandsAtTheFormsPlaceAndFollowsIt) {
  ui::TForm* form = CreatePlainForm();
  std::vector<std::string> seen;
  RunSteps([&](int step) {
    const XWindow w = MainWindow();
    int x = 0, y = 0;
    if (!w.Viewable() || !FrameCorner(w, x, y)) return true;
    if (step < 6) return true;  // let the manager settle
    seen.push_back(std::to_string(x) + "," + std::to_string(y) + " " +
                   std::to_string(w.Attributes().width) + "x" +
                   std::to_string(w.Attributes().height) + " form " + std::to_string(form->Left()) +
                   "," + std::to_string(form->Top()));
    // The first reading triggers the move. The second may still come before the manager has acted
    // on it, which is why only the first and third are compared below.
    if (seen.size() == 1) {
      form->SetBounds(150, 120, form->Width(), form->Height());
      return true;
    }
    return seen.size() < 3;
  });
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "100,80 200x100 form 100,80");
  EXPECT_EQ(seen[2], "150,120 200x100 form 150,120");
}

TEST_F(OpenboxTest, TheWindowStateGoesBothWays) {
  ui::TForm* form = CreatePlainForm(ui::wsMaximized);
  int resizes = 0;
  form->OnResize = [&](ui::TObject*) { ++resizes; };
  std::vector<std::string> log;
  // phase is the state being waited for, and since counts the calls spent on it, so that each
  // phase has a time limit of its own.
  int phase = 0, since = 0;
  RunSteps([&](int) {
    const XWindow w = MainWindow();
    const auto state = NetWmState(w);
    const bool maximised =
        Has(state, "_NET_WM_STATE_MAXIMIZED_VERT") && Has(state, "_NET_WM_STATE_MAXIMIZED_HORZ");
    const bool hidden = Has(state, "_NET_WM_STATE_HIDDEN");
    ++since;
    // Called before the next state is asked for, so the number logged is the form's state as it
    // was just reached.
    auto next = [&](const std::string& what) {
      log.push_back(what + " " + std::to_string(static_cast<int>(form->WindowState())));
      ++phase;
      since = 0;
    };
    switch (phase) {
      case 0:  // started maximised
        // The width of 500 lies between the normal client width of 200 and the screen's 1024, so
        // it tells the two sizes apart without depending on the frame.
        if (maximised && form->ClientWidth() > 500) {
          next("maximised");
          form->SetWindowState(ui::wsMinimized);
        }
        break;
      case 1:
        if (hidden && !w.Viewable()) {
          next("minimised");
          form->SetWindowState(ui::wsNormal);
        }
        break;
      case 2:
        // Leaving the minimised state must drop the maximised one too, and the form and the X
        // window must agree on the width before the phase counts as done.
        if (!maximised && !hidden && w.Viewable() && form->ClientWidth() == 200 &&
            w.Attributes().width == 200 && form->WindowState() == ui::wsNormal) {
          next("normal");
          // The user maximises it, as the frame's button does.
          XEvent e{};
          e.xclient.type = ClientMessage;
          e.xclient.window = w.window;
          e.xclient.message_type = XInternAtom(w.display, "_NET_WM_STATE", False);
          e.xclient.format = 32;
          e.xclient.data.l[0] = 1;  // add
          e.xclient.data.l[1] =
              static_cast<long>(XInternAtom(w.display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
          e.xclient.data.l[2] =
              static_cast<long>(XInternAtom(w.display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
          e.xclient.data.l[3] = 1;
          // Sent to the root window with these masks, the message reaches the manager and not the
          // form. The form has to learn of the change from its window, which is what the next
          // phase waits for.
          XSendEvent(w.display, DefaultRootWindow(w.display), False,
                     SubstructureRedirectMask | SubstructureNotifyMask, &e);
          // XSendEvent only queues the request in Xlib's buffer; the flush sends it now.
          XFlush(w.display);
        }
        break;
      case 3:
        if (form->WindowState() == ui::wsMaximized && form->ClientWidth() > 500)
          next("by the user");
        break;
      // Reached one call after the fourth state was logged; it ends the run.
      default:
        return false;
    }
    // At 25 ms a call, a phase gets about 3 seconds. The equality reports a stuck phase once, and
    // the next call, with since at 120, ends the run.
    if (since == 119)
      ADD_FAILURE() << "phase " << phase << ": maximised " << maximised << " hidden " << hidden
                    << " viewable " << w.Viewable() << " form " << form->ClientWidth() << " state "
                    << static_cast<int>(form->WindowState()) << " window " << w.Attributes().width;
    return since < 120;
  });
  EXPECT_EQ(log,
            (std::vector<std::string>{"maximised 2", "minimised 1", "normal 0", "by the user 2"}));
  EXPECT_GE(resizes, 3);
}

// Without a window manager nobody else brings the states about: the window system does.
TEST(BareWindowStateTest, MaximisedFillsTheScreenMinimisedHidesNormalComesBack) {
  ASSERT_TRUE(StartPrivateX());
  Watchdog(60);
  ui::TDisplay display;
  ui::TApplication::SetFormLoader({});
  ui::TForm* form = nullptr;
  ui::Application().CreateForm(form);
  form->SetBounds(100, 80, 208, 127);
  form->SetWindowState(ui::wsMaximized);
  std::vector<std::string> log;
  auto* stepper = new ui::TTimer(form);
  stepper->SetInterval(25);
  int step = 0;
  stepper->SetOnTimer([&](ui::TObject*) {
    SDL_Window* window = SDL_GetWindowFromID(display.MainWindowId());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Calls made before the window exists do not count as steps.
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) return;
    const XWindow w{info.info.x11.display, info.info.x11.window};
    // Waits until the server has handled the requests sent on this connection, so that the
    // readings below show their effect.
    XSync(w.display, False);
    int x = 0, y = 0;
    w.Origin(x, y);
    // Each call logs what the previous one asked for and then asks for the next state: the first
    // entry is the state at start-up, the second the minimised and the third the normal one.
    log.push_back(std::string(w.Viewable() ? "shown " : "hidden ") +
                  std::to_string(w.Attributes().width) + "x" +
                  std::to_string(w.Attributes().height) + " at " + std::to_string(x) + "," +
                  std::to_string(y));
    switch (++step) {
      case 1:
        form->SetWindowState(ui::wsMinimized);
        break;
      case 2:
        form->SetWindowState(ui::wsNormal);
        break;
      default:
        ui::Application().Terminate();
    }
  });
  ui::Application().Run();
  Watchdog(0);
  // Hiding keeps the size, so the second entry still says 1024x768. The client returns to 104,103
  // for a form at 100,80, which leaves room for a frame of 4 on the left and 23 on top; the rest
  // of 208x127 around 200x100 is 4 on the right and 4 below.
  EXPECT_EQ(log, (std::vector<std::string>{"shown 1024x768 at 0,0", "hidden 1024x768 at 0,0",
                                           "shown 200x100 at 104,103"}));
}

}  // namespace
}  // namespace platform_test
