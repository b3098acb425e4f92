// The demonstration's form without a display, for the program's --headless and the snapshot
// tool: the application shows its main form on the headless window system, whose virtual
// clock lets a run of any length take no time and give the same pixels every time.
#pragma once

#include <cstdint>
#include <functional>

namespace ui {
class THeadlessSystem;
class TTimer;
}  // namespace ui

// Runs the application's loop on `system` until `ticks` ticks of `timer` (Interval
// milliseconds apart on the virtual clock) have been handled and the window shows the last;
// then runs `last` on the loop, while the forms still exist (they go when the loop ends).
void RunTicks(ui::THeadlessSystem& system, const ui::TTimer& timer, std::int64_t ticks,
              std::function<void()> last = {});
