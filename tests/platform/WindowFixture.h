// Tests of the real window: a private X server, the window system open, error boxes recorded
// instead of shown, and a way to run the message loop step by step from a timer of its own.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "PrivateX.h"
#include "XWindow.h"
#include "ui/forms/Application.h"
#include "ui/forms/Dialogs.h"
#include "ui/forms/FormWindow.h"
#include "ui/forms/Timer.h"
#include "ui/forms/WindowHost.h"
#include "ui/platform/Display.h"

namespace platform_test {

class WindowTest : public ::testing::Test {
 protected:
  static constexpr unsigned kWatchdogSeconds = 60;
  static constexpr auto kLongestRun = std::chrono::seconds(20);

  void SetUp() override {
    ASSERT_TRUE(StartPrivateX());
    Watchdog(kWatchdogSeconds);
    display = std::make_unique<ui::TDisplay>();
    ui::SetMessageBoxHook([this](const ui::TMessageBox& box) {
      boxes.push_back(box);
      return ui::mrOk;
    });
  }

  void TearDown() override {
    // A test that stopped before Run leaves its forms behind.
    while (ui::Application().ComponentCount() > 0) delete ui::Application().Components(0);
    display.reset();
    Watchdog(0);
  }

  // Runs the application; `step` is called from a timer of the main form every `interval`
  // milliseconds with the number of the call (1, 2, ...) until it returns false, and the loop
  // is then terminated. A run that goes on for too long fails.
  void RunSteps(const std::function<bool(int)>& step, std::uint32_t interval = 25) {
    ui::TForm* form = ui::Application().MainForm();
    ASSERT_NE(form, nullptr);
    auto* stepper = new ui::TTimer(form);
    stepper->SetInterval(interval);
    int calls = 0;
    const auto start = std::chrono::steady_clock::now();
    stepper->SetOnTimer([&](ui::TObject*) {
      const bool more = step(++calls);
      const bool too_long = std::chrono::steady_clock::now() - start > kLongestRun;
      if (too_long) ADD_FAILURE() << "the run did not finish after " << calls << " steps";
      if (!more || too_long) ui::Application().Terminate();
    });
    ui::Application().Run();
  }

  // Everything the main form drew is on the screen (and the server has read it).
  bool Shown() const {
    const ui::TFormWindow* window = display->Host().MainWindow();
    return window != nullptr && window->Shown();
  }

  // The main form's window as the X server knows it; empty while Run does not run.
  XWindow MainWindow() const {
    SDL_Window* window = SDL_GetWindowFromID(display->MainWindowId());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
      return XWindow{};
    return XWindow{info.info.x11.display, info.info.x11.window};
  }

  std::unique_ptr<ui::TDisplay> display;
  std::vector<ui::TMessageBox> boxes;
};

}  // namespace platform_test
