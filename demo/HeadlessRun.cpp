/*
 * Schedules the end of a headless run on the virtual clock, then enters the application's loop,
 * which that event terminates.
 */
#include "HeadlessRun.h"

#include <utility>

#include "ui/forms/Application.h"
#include "ui/forms/Timer.h"
#include "ui/headless/HeadlessSystem.h"

void RunTicks(ui::THeadlessSystem& system, const ui::TTimer& timer, std::int64_t ticks,
              std::function<void()> last) {
  // Just after the last tick, once the window shows it.
  system.At(
      static_cast<std::uint64_t>(ticks) * timer.Interval() * ui::THeadlessSystem::kMillisecond + 1,
      [last = std::move(last)] {
        // An empty `last`, the default, would throw if called.
        if (last) last();
        ui::Application().Terminate();
      });
  ui::Application().Run();
}
