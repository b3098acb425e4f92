// Pointer input on the headless window system: a form 200 x 100 inside (at 104, 103 on the
// screen) with a tile strip across its top and a graph on the strip, and a log of the events
// they get, written as "<control> <event> <arguments>".
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ctl/TileImage.h"
#include "ctl/Vantrel.h"
#include "ui/controls/Drag.h"
#include "ui/forms/Application.h"
#include "ui/forms/Form.h"
#include "ui/forms/Screen.h"
#include "ui/headless/HeadlessSystem.h"

namespace input_test {

constexpr std::uint64_t kMs = ui::THeadlessSystem::kMillisecond;

std::string ShiftText(ui::TShiftState shift);
std::string ButtonText(ui::TMouseButton button);
const char* DragStateText(ui::TDragState state);

// Writes every mouse, click and drag event of `control` to `log`.
void LogEvents(ui::TControl& control, std::vector<std::string>& log);

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Makes the form and its controls anew (a run frees them at its end) and clears the log.
  void BuildForm();

  // The pointer message of `action` at (x, y) of the form's client area.
  static ui::TPointerMessage At(ui::TPointerAction action, int x, int y,
                                ui::TMouseButton button = ui::mbLeft, ui::TShiftState shift = {},
                                int clicks = 1);
  // Runs the application, each of `steps` one millisecond after the one before (the first one
  // millisecond from now on the virtual clock), and ends after the last.
  void RunSteps(const std::vector<std::function<void()>>& steps);
  // Sends the messages at once (inside a step).
  void Send(const std::vector<ui::TPointerMessage>& messages);
  // A left (or `button`) press and release at (x, y).
  void ClickAt(int x, int y, ui::TMouseButton button = ui::mbLeft);

  // The windows of our own drawing of `kind` opened so far.
  std::vector<ui::THeadlessSystem::TOpened> Opened(ui::TOwnWindowKind kind) const;
  // The index of the open window of `kind` (for THeadlessSystem::Pointer), or -1.
  int OpenWindow(ui::TOwnWindowKind kind) const;

  std::unique_ptr<ui::THeadlessSystem> system;
  ui::TForm* form = nullptr;
  ctl::TTileImage* tiles = nullptr;  // (0, 0) 200 x 60
  ctl::TVantrel* graph = nullptr;    // (20, 10) 88 x 40, on the strip
  std::vector<std::string> log;
};

}  // namespace input_test
