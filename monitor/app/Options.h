// The monitor's command line, parsed strictly: every option once, numbers with their range,
// and a wrong line refused with tools::EUsage before anything starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mon {

// The ranges and defaults are written out by hand, so a change to kMaxSamples or to the defaults
// in TOptions needs the same change here. The doubled backslashes print as single ones, which the
// sed example needs, and a literal without a newline at its end continues in the next one.
inline constexpr char kUsage[] =
    "usage: vantrel-monitor [--form FILE] [--proc-root DIR] [--on-top] [- | --command CMD]\n"
    "       vantrel-monitor --snapshot OUT.png [--samples N] [--form FILE] [--proc-root DIR]\n"
    "                       [- | --command CMD]\n"
    "       vantrel-monitor --write-form FILE [- | --command CMD]\n"
    "\n"
    "A strip of graphs: the machine's processor, memory, network, disk and load from /proc, or\n"
    "the numbers of each line of standard input (-) or of a command's output, one graph per\n"
    "column.\n"
    "\n"
    "  --form FILE        the layout: a form description in text (default: the built-in one)\n"
    "  --write-form FILE  writes the built-in layout (for a stream with - or --command) and ends\n"
    "  --command CMD      runs CMD with /bin/sh -c and shows the numbers it prints\n"
    "  -                  shows the numbers read from standard input\n"
    "  --proc-root DIR    reads the kernel's files below DIR (default /proc)\n"
    "  --on-top           the window stays above the others\n"
    "  --snapshot OUT.png no window: takes the samples and writes the strip as a PNG\n"
    "  --samples N        samples of each source for --snapshot (1 to 1000000; default 60)\n"
    "\n"
    "A command's numbers reach the graphs as its lines arrive; a tool that buffers its output\n"
    "when it writes into a pipe needs line buffering, for example:\n"
    "  vantrel-monitor --command \"ping -i 0.5 localhost | sed -u -n "
    "'s/.*time=\\([0-9.]*\\).*/\\1/p'\"\n"
    "  vmstat 1 | stdbuf -oL awk '{ print $13, $14 }' | vantrel-monitor -\n";

// An empty optional means the option was not given. ParseOptions lets - and --command not stand
// together, nor --on-top and --snapshot; with `help` set these rules may not hold, as it returns
// before checking them.
struct TOptions {
  bool help = false;
  std::optional<std::string> form;        // --form
  std::optional<std::string> write_form;  // --write-form
  std::optional<std::string> command;     // --command
  bool standard_input = false;            // -
  // Holds the default when the option is absent, so it cannot show whether a folder was named.
  std::string proc_root = "/proc";
  bool on_top = false;
  // Its presence also decides that no display is opened.
  std::optional<std::string> snapshot;
  // Takes effect only with a snapshot, from 1 to kMaxSamples.
  std::int64_t samples = 60;

  // Whether a stream feeds the "input" source.
  bool HaveInput() const { return standard_input || command.has_value(); }
};

// At the default interval of 1000 ms this many samples span about eleven and a half days.
inline constexpr std::int64_t kMaxSamples = 1'000'000;

// Raises tools::EUsage naming what is wrong.
TOptions ParseOptions(int argc, const char* const* argv);

}  // namespace mon
