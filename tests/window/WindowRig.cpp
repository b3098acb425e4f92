#include "WindowRig.h"

#include <gtest/gtest.h>

#include "ui/forms/Application.h"
#include "ui/forms/FormWindow.h"
#include "ui/forms/Timer.h"

namespace window_test {

void TRig::Run(std::vector<TStep> steps) {
  struct TScript {
    std::vector<TStep> steps;
    std::size_t next = 0;
    std::uint64_t since = 0;  // when the step began to wait
  } script{std::move(steps), 0, Now()};
  // A timer of the application's, so that it outlives a form a step frees. Its handler may be
  // entered again while a step's action runs a loop of its own (a box): the next step goes on
  // from there.
  auto* stepper = new ui::TTimer(&ui::Application());
  stepper->SetInterval(Beat());
  stepper->SetOnTimer([this, &script](ui::TObject*) {
    if (script.next >= script.steps.size()) {
      ui::Application().Terminate();
      return;
    }
    const TStep& step = script.steps[script.next];
    if (step.until && !step.until()) {
      if (Now() - script.since <= Patience()) return;
      ADD_FAILURE() << "waited in vain for: " << step.what;
      script.next = script.steps.size();
      ui::Application().Terminate();
      return;
    }
    ++script.next;
    script.since = Now();
    if (step.then) step.then();
  });
  ui::Application().Run();
}

bool TRig::Shown() {
  const ui::TFormWindow* window = Host().MainWindow();
  return window != nullptr && window->Shown();
}

std::uint64_t TRig::Puts() {
  const ui::TFormWindow* window = Host().MainWindow();
  return window != nullptr ? window->Driver().Puts() : 0;
}

std::optional<TShownWindow> TRig::OwnWindow(const std::string& title) {
  for (const TShownWindow& w : OwnWindows())
    if (w.title == title) return w;
  return std::nullopt;
}

}  // namespace window_test
