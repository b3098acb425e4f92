// Tests on the headless window system: a plain form run by the application on the virtual
// clock, with steps scripted at given times.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/forms/Application.h"
#include "ui/forms/Form.h"
#include "ui/forms/Timer.h"
#include "ui/headless/HeadlessSystem.h"

namespace headless_test {

constexpr std::uint64_t kMs = ui::THeadlessSystem::kMillisecond;

// A form that keeps the input it was given.
class TInputForm : public ui::TForm {
 public:
  using TForm::TForm;
  void PointerInput(const ui::TPointerMessage& m) override { pointer.push_back(m); }
  void KeyInput(const ui::TKeyMessage& m) override { keys.push_back(m); }
  std::vector<ui::TPointerMessage> pointer;
  std::vector<ui::TKeyMessage> keys;
};

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system = std::make_unique<ui::THeadlessSystem>(options);
    ui::TApplication::SetFormLoader({});
  }
  void TearDown() override {
    // A test that stopped before Run leaves its forms behind.
    while (ui::Application().ComponentCount() > 0) delete ui::Application().Components(0);
    system.reset();
  }

  // The application's main form, of class T, 208 x 127 at (100, 80).
  template <class T = ui::TForm>
  T* CreatePlainForm() {
    T* form = nullptr;
    ui::Application().CreateForm(form);
    form->SetBounds(100, 80, 208, 127);
    form->SetCaption("Plain form");
    return form;
  }

  // A timer of `owner` that calls `tick` every `interval` milliseconds.
  static ui::TTimer* AddTimer(ui::TComponent* owner, std::uint32_t interval,
                              ui::TNotifyEvent tick) {
    auto* timer = new ui::TTimer(owner);
    timer->SetInterval(interval);
    timer->SetOnTimer(std::move(tick));
    return timer;
  }

  // Ends the run at `time`.
  void EndAt(std::uint64_t time) {
    system->At(time, [] { ui::Application().Terminate(); });
  }

  ui::THeadlessSystem::TOptions options;
  std::unique_ptr<ui::THeadlessSystem> system;
};

}  // namespace headless_test
