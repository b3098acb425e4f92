// The main form in a real window on a private X server: what the server shows of it, how it
// follows resizes, timers on the loop, closing and the error box.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "MainForm.h"
#include "MainFormRegistration.h"
#include "Resources.h"
#include "SurfaceAssert.h"
#include "WindowFixture.h"
#include "ctl/TileImage.h"
#include "rtl/Exceptions.h"
#include "ui/controls/GraphicControl.h"
#include "ui/graphics/Icon.h"

namespace platform_test {
namespace {

using Clock = std::chrono::steady_clock;

// The demonstration's form, created by the application as the program does.
class DemoWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterDemoClasses();
    ui::Application().SetIcon(MainIconResource());
    ui::Application().CreateForm(form);
    ASSERT_NE(form, nullptr);
  }

  TForm1* form = nullptr;
};

TEST_F(DemoWindowTest, WindowHasTheFormsCaptionPlaceSizeAndIcon) {
  const int width = form->ClientWidth(), height = form->ClientHeight();
  const std::string caption = form->Caption();
  const int left = form->Left(), top = form->Top();
  RunSteps([&](int) {
    const XWindow w = MainWindow();
    EXPECT_TRUE(w.Viewable());
    EXPECT_EQ(w.Name(), caption);
    EXPECT_EQ(w.Attributes().width, width);
    EXPECT_EQ(w.Attributes().height, height);
    // No window manager here: the client area sits where the form's frame would put it.
    int x = 0, y = 0;
    w.Origin(x, y);
    EXPECT_EQ(x, left + ui::TForm::kFrameWidth / 2);
    EXPECT_EQ(y, top + ui::TForm::kFrameHeight - ui::TForm::kFrameWidth / 2);

    const ui::TIconImage icon = ui::ReadIcon(MainIconResource());
    std::vector<std::uint32_t> expected{32, 32};
    expected.insert(expected.end(), icon.Pixels.begin(), icon.Pixels.end());
    EXPECT_EQ(w.Icon(), expected);
    return false;
  });
  EXPECT_EQ(width, 293);
  EXPECT_EQ(height, 216);
}

TEST_F(DemoWindowTest, WindowShowsWhatTheFormDrew) {
  ui::TSurface shown, drawn;
  int ticks = 0;
  RunSteps([&](int step) {
    if (step < 5) return true;  // the graphs move, drawing at once on each tick
    if (step == 5) {
      // Stopped here, the graphs' last drawings reach the window before the next step.
      ticks = form->Counter();
      form->Timer1->SetEnabled(false);
      return true;
    }
    shown = MainWindow().Pixels();
    drawn = form->Surface();
    return false;
  });
  EXPECT_GT(ticks, 5);
  surface_test::SaveSurface(shown, "window");
  EXPECT_TRUE(surface_test::SameSurface(shown, drawn));
}

TEST_F(DemoWindowTest, ResizingTheWindowResizesTheFormAndWidensTheTileStrip) {
  constexpr int kWidth = 480, kHeight = 300;
  ui::TSurface shown, drawn;
  int strip = 0;
  RunSteps([&](int step) {
    if (step == 2) MainWindow().Resize(kWidth, kHeight);
    if (step < 3) return true;
    if (form->ClientWidth() != kWidth || form->ClientHeight() != kHeight) return step < 80;
    form->Timer1->SetEnabled(false);
    // One more step: what the resize and the last tick drew is shown by then.
    if (strip == 0) {
      strip = form->TileImage1->Width();
      return true;
    }
    shown = MainWindow().Pixels();
    drawn = form->Surface();
    return false;
  });
  surface_test::SaveSurface(shown, "window");
  EXPECT_EQ(strip, kWidth);
  EXPECT_EQ(drawn.Width(), kWidth);
  EXPECT_EQ(drawn.Height(), kHeight);
  EXPECT_TRUE(surface_test::SameSurface(shown, drawn));
}

// A form, control and timer that log their freeing; the timer's ticks note whether freeing had
// begun.
struct FreeLog {
  std::vector<std::string> freed;
  int ticks = 0;
  int ticks_while_freeing = 0;
};

class LoggedForm : public ui::TForm {
 public:
  LoggedForm(ui::TComponent* owner) : ui::TForm(owner) {}
  ~LoggedForm() override { log->freed.push_back("form"); }
  FreeLog* log = nullptr;
};

class LoggedControl : public ui::TGraphicControl {
 public:
  LoggedControl(ui::TComponent* owner, FreeLog& log) : ui::TGraphicControl(owner), log_(log) {}
  ~LoggedControl() override { log_.freed.push_back("control"); }

 private:
  FreeLog& log_;
};

class LoggedTimer : public ui::TTimer {
 public:
  LoggedTimer(ui::TComponent* owner, FreeLog& log) : ui::TTimer(owner), log_(log) {
    SetInterval(10);
    SetOnTimer([this](ui::TObject*) {
      ++log_.ticks;
      if (!log_.freed.empty()) ++log_.ticks_while_freeing;
    });
  }
  ~LoggedTimer() override { log_.freed.push_back("timer"); }

 private:
  FreeLog& log_;
};

// Plain forms, built by code (no form description).
class PlainWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (HasFatalFailure()) return;
    ui::TApplication::SetFormLoader({});
  }

  template <class T>
  T* CreatePlainForm() {
    T* form = nullptr;
    ui::Application().CreateForm(form);
    form->SetBounds(100, 80, 208, 127);
    form->SetCaption("Plain form");
    return form;
  }
};

TEST_F(PlainWindowTest, ClosingTheWindowEndsRunThenFreesTheFormWithNoTickOnTheWay) {
  FreeLog log;
  auto* form = CreatePlainForm<LoggedForm>();
  form->log = &log;
  auto* control = new LoggedControl(form, log);
  control->SetParent(form);
  control->SetBounds(10, 10, 50, 20);
  new LoggedTimer(form, log);
  int ticks_at_close = -1;
  RunSteps([&](int step) {
    // Only closing the window can end this run.
    if (step == 3) {
      ticks_at_close = log.ticks;
      MainWindow().RequestClose();
    }
    return true;
  });
  EXPECT_GT(ticks_at_close, 0);
  // The close request is handled in the loop's next round; a tick due in between may come.
  EXPECT_LE(log.ticks - ticks_at_close, 2);
  EXPECT_EQ(log.freed, (std::vector<std::string>{"form", "control", "timer"}));
  EXPECT_EQ(log.ticks_while_freeing, 0);
  EXPECT_EQ(ui::Application().MainForm(), nullptr);
  EXPECT_EQ(ui::Application().ComponentCount(), 0);
  EXPECT_EQ(display->MainWindowId(), 0u);
}

// A request that names a window the server no longer has (SDL can send one while a window
// closes) gets an error reply; the program must not end over it.
TEST_F(PlainWindowTest, AnErrorAboutAGoneWindowDoesNotEndTheProgram) {
  CreatePlainForm<ui::TForm>();
  bool asked = false;
  RunSteps([&](int) {
    const XWindow window = MainWindow();
    if (window.display == nullptr) return true;
    ::Window gone = XCreateSimpleWindow(window.display, window.window, 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(window.display, gone);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gone;
    event.xclient.format = 32;
    XSendEvent(window.display, gone, False, NoEventMask, &event);
    XSync(window.display, False);  // the error arrives here, and is passed over
    asked = true;
    return false;
  });
  EXPECT_TRUE(asked);
}

TEST_F(PlainWindowTest, AHandlerThatFreesTheMainFormEndsTheLoop) {
  FreeLog log;
  auto* form = CreatePlainForm<LoggedForm>();
  form->log = &log;
  // Owned by the application, so that it outlives the form it frees.
  auto* timer = new ui::TTimer(&ui::Application());
  timer->SetInterval(10);
  int ticks = 0;
  timer->SetOnTimer([&](ui::TObject*) {
    if (++ticks == 3) delete form;
  });
  ui::Application().Run();
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(log.freed, std::vector<std::string>{"form"});
  EXPECT_EQ(ui::Application().ComponentCount(), 0);
}

TEST_F(PlainWindowTest, TerminateBeforeRunShowsNothingAndFreesTheForm) {
  FreeLog log;
  CreatePlainForm<LoggedForm>()->log = &log;
  ui::Application().Terminate();
  ui::Application().Run();
  EXPECT_EQ(log.freed, std::vector<std::string>{"form"});
  EXPECT_FALSE(ui::Application().Terminated());
}

TEST_F(PlainWindowTest, TimerTicksArriveAtTheirInterval) {
  constexpr int kInterval = 40, kTicks = 10;
  auto* form = CreatePlainForm<ui::TForm>();
  auto* timer = new ui::TTimer(form);
  timer->SetInterval(kInterval);
  std::vector<Clock::time_point> at;
  const Clock::time_point armed = Clock::now();
  timer->SetOnTimer([&](ui::TObject*) {
    at.push_back(Clock::now());
    if (static_cast<int>(at.size()) == kTicks) ui::Application().Terminate();
  });
  RunSteps([](int) { return true; });
  ASSERT_EQ(static_cast<int>(at.size()), kTicks);
  // Never early: the k-th tick is due k intervals after the timer was armed at the soonest (the
  // loop's clock counts whole milliseconds). A busy machine may hand any tick over late, which
  // shortens the gap to the next one, so single gaps say nothing about earliness.
  for (int k = 0; k < kTicks; ++k) {
    const double since = std::chrono::duration<double, std::milli>(at[k] - armed).count();
    EXPECT_GE(since, (k + 1) * kInterval - 2) << "tick " << k + 1;
  }
  // And not far late on the whole.
  std::vector<double> gaps;
  for (std::size_t i = 1; i < at.size(); ++i)
    gaps.push_back(std::chrono::duration<double, std::milli>(at[i] - at[i - 1]).count());
  std::sort(gaps.begin(), gaps.end());
  EXPECT_LE(gaps[gaps.size() / 2], 3 * kInterval);
}

// A handler that takes 50 ms gets one late tick after it, then the beat goes on: the ticks
// missed are not made up for in a burst.
TEST_F(PlainWindowTest, AStallGivesNoBurstOfTicksAfterIt) {
  auto* form = CreatePlainForm<ui::TForm>();
  auto* timer = new ui::TTimer(form);
  timer->SetInterval(10);
  std::vector<Clock::time_point> at;
  timer->SetOnTimer([&](ui::TObject*) {
    at.push_back(Clock::now());
    if (at.size() == 5) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (at.size() == 15) ui::Application().Terminate();
  });
  RunSteps([](int) { return true; }, 1000);
  ASSERT_EQ(at.size(), 15u);
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  // The stall ends 50 ms after the fifth tick; in the 25 ms after it, a burst would be five.
  const Clock::time_point stall_end = at[4] + std::chrono::milliseconds(50);
  int soon_after = 0;
  for (const auto& t : at)
    if (t >= stall_end && ms(t - stall_end) < 25) ++soon_after;
  EXPECT_LE(soon_after, 3);
  // The later ticks keep 10 ms apart on the whole.
  EXPECT_GE(ms(at[14] - at[6]), 8 * 10 - 3);
}

TEST_F(PlainWindowTest, ErrorInATimerHandlerShowsTheErrorBoxAndTheTimerGoesOn) {
  ui::Application().SetTitle("Window tests");
  auto* form = CreatePlainForm<ui::TForm>();
  auto* timer = new ui::TTimer(form);
  timer->SetInterval(15);
  int ticks = 0;
  timer->SetOnTimer([&](ui::TObject*) {
    if (++ticks == 2) throw rtl::EInvalidOperation("Sensor lost");
    if (ticks == 5) ui::Application().Terminate();
  });
  RunSteps([](int) { return true; });
  EXPECT_EQ(ticks, 5);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Sensor lost.");
  EXPECT_EQ(boxes[0].caption, "Window tests");
  EXPECT_EQ(boxes[0].type, ui::mtError);
}

TEST_F(PlainWindowTest, ErrorBoxIsAWindowOfTheDisplayAndTheLoopGoesOnWhileItIsOpen) {
  // A display of its own brings the window system's own box back (the fixture records them).
  display.reset();
  display = std::make_unique<ui::TDisplay>();
  const std::string title = "Box test " + std::to_string(getpid());
  ui::Application().SetTitle(title);
  auto* form = CreatePlainForm<ui::TForm>();
  auto* timer = new ui::TTimer(form);
  timer->SetInterval(15);
  int ticks = 0, ticks_while_open = 0;
  std::atomic<bool> pressed = false;
  timer->SetOnTimer([&](ui::TObject*) {
    if (++ticks == 1) throw rtl::EInvalidOperation("Shown in a box");
    if (!pressed) ++ticks_while_open;
    if (pressed) ui::Application().Terminate();
  });

  // The box waits for its user; another connection plays that part and closes it.
  ::Display* user = XOpenDisplay(PrivateDisplay().c_str());
  ASSERT_NE(user, nullptr);
  bool seen = false;
  std::thread closer([&] {
    for (auto give_up = Clock::now() + std::chrono::seconds(15); Clock::now() < give_up;) {
      const XWindow box = FindWindow(user, title);
      if (box.window != 0 && box.Viewable()) {
        seen = true;
        // Let the loop run a while with the box open, then Return presses its button.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pressed = true;
        box.PressReturn();
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pressed = true;
  });
  RunSteps([](int) { return true; });
  closer.join();
  XCloseDisplay(user);
  EXPECT_TRUE(seen);
  // The timer went on ticking while the box waited.
  EXPECT_GE(ticks_while_open, 4);
}

TEST(ApplicationRunTest, WithoutAWindowSystemRunRaisesAndKeepsTheForm) {
  ui::TApplication::SetFormLoader({});
  ui::TForm* form = nullptr;
  ui::Application().CreateForm(form);
  EXPECT_THROW(ui::Application().Run(), rtl::EInvalidOperation);
  EXPECT_EQ(ui::Application().MainForm(), form);
  delete form;
  EXPECT_EQ(ui::Application().MainForm(), nullptr);
}

}  // namespace
}  // namespace platform_test
