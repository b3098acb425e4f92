// The monitor as a whole: the form loaded from its form description, the sources started and the
// loop run, in a window or, for --snapshot, on the headless window system.
#pragma once

#include <string>

#include "Options.h"

namespace ui {
class TSurface;
}

namespace mon {

// Runs the monitor as the command line `o` asks (not --help or --write-form). With --snapshot,
// writes the PNG and, when `shown` is given, copies the pixels there too. Raises what fails:
// rtl::EReadError naming the form file, its line and property; rtl::EInOutError for files,
// commands, a --proc-root that is no folder and a snapshot that timed out;
// rtl::EOutOfResources without a display.
void RunMonitor(const TOptions& o, ui::TSurface* shown = nullptr);

// The built-in layout that the command line `o` uses when it gives no --form (with --per-core,
// a graph for each processor that `o.proc_root` lists).
std::string BuiltInForm(const TOptions& o);

}  // namespace mon
