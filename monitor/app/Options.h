// The monitor's command line, parsed strictly: every option once, numbers with their range,
// and a wrong line refused with tools::EUsage before anything starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mon {

inline constexpr char kUsage[] =
    "usage: vantrel-monitor [--form FILE] [--geometry WxH+X+Y] [--proc-root DIR] [--per-core]\n"
    "                       [--on-top] [- | --command CMD] [--names A,B,...]\n"
    "       vantrel-monitor --snapshot OUT.png [--samples N] [--real-time] [--timeout S]\n"
    "                       [--form FILE] [--proc-root DIR] [--per-core] [- | --command CMD]\n"
    "       vantrel-monitor --write-form FILE [--per-core] [- | --command CMD]\n"
    "\n"
    "A strip of graphs: the machine's processor, memory, network, disk and load from /proc, or\n"
    "the numbers of each line of standard input (-) or of a command's output, one graph per\n"
    "column.\n"
    "\n"
    "  --form FILE        the layout: a form description in text (default: the built-in one),\n"
    "                     read again whenever the file changes\n"
    "  --write-form FILE  writes the built-in layout (for a stream with - or --command) and ends\n"
    "  --geometry GEOM    the window's size and place: WxH, +X+Y or WxH+X+Y (-X, -Y: from the\n"
    "                     right and bottom edges); without a place the window manager chooses\n"
    "  --command CMD      runs CMD with /bin/sh -c and shows the numbers it prints\n"
    "  -                  shows the numbers read from standard input\n"
    "  --names A,B,...    names the columns of the stream (a first line of words does too)\n"
    "  --proc-root DIR    reads the kernel's files below DIR (default /proc)\n"
    "  --per-core         adds a row with a graph for each processor\n"
    "  --on-top           the window stays above the others\n"
    "  --snapshot OUT.png no window: takes the samples and writes the strip as a PNG\n"
    "  --samples N        samples of each source for --snapshot (1 to 1000000; default 60)\n"
    "  --real-time        --snapshot samples one interval apart, as the window does, instead\n"
    "                     of at once (a stream comes in real time anyway)\n"
    "  --timeout S        --snapshot gives up when no sample came for S seconds (1 to 86400;\n"
    "                     default 30)\n"
    "\n"
    "A command's numbers reach the graphs as its lines arrive; a tool that buffers its output\n"
    "when it writes into a pipe needs line buffering, for example:\n"
    "  vantrel-monitor --command \"ping -i 0.5 localhost | sed -u -n "
    "'s/.*time=\\([0-9.]*\\).*/\\1/p'\"\n"
    "  vmstat 1 | stdbuf -oL awk '{ print $13, $14 }' | vantrel-monitor --names user,system -\n";

// --geometry: what is given of the window's size and place. A place counted from the right or
// bottom edge of the screen puts the window's far edge there.
struct TGeometry {
  std::optional<int> width, height;  // of the client area
  std::optional<int> x, y;
  bool from_right = false, from_bottom = false;
};

struct TOptions {
  bool help = false;
  std::optional<std::string> form;        // --form
  std::optional<std::string> write_form;  // --write-form
  std::optional<std::string> command;     // --command
  bool standard_input = false;            // -
  std::vector<std::string> names;         // --names
  std::optional<TGeometry> geometry;
  std::string proc_root = "/proc";
  bool per_core = false;
  bool on_top = false;
  std::optional<std::string> snapshot;
  std::int64_t samples = 60;
  bool real_time = false;
  std::int64_t timeout = 30;  // seconds

  // Whether a stream feeds the "input" source.
  bool HaveInput() const { return standard_input || command.has_value(); }
};

inline constexpr std::int64_t kMaxSamples = 1'000'000;
inline constexpr std::int64_t kMaxTimeout = 86'400;
inline constexpr int kMaxGeometry = 16384;

// Raises tools::EUsage naming what is wrong.
TOptions ParseOptions(int argc, const char* const* argv);
// "WxH+X+Y" and its parts; raises tools::EUsage naming what is wrong.
TGeometry ParseGeometry(std::string_view text);

}  // namespace mon
