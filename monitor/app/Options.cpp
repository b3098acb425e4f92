/*
 * Turns the argument vector into a TOptions in two stages. ParseOptions first goes through the
 * arguments once, checking each by itself and taking an option's value from the argument after it;
 * only then does it check which options go together, so their order on the line does not matter.
 * Small helpers check names, repeats and bounded numbers. ParseGeometry reads its text from left
 * to right with one shared position, which Digits moves on.
 */
#include "Options.h"

#include <optional>
#include <string_view>

#include "ToolSupport.h"

namespace mon {

namespace {

// A file or folder name: an argument that starts with '-' is an option, not a name.
std::string Name(std::string_view option, const char* value) {
  const std::string v = value;
  if (v.empty() || v[0] == '-')
    throw tools::EUsage(std::string(option) + " needs a name, not '" + v + "'");
  return v;
}

// The caller says whether the option was seen: an optional or a bool that starts false tells by
// itself, while options with a default value or a list need a separate flag.
void Once(std::string_view option, bool given) {
  if (given) throw tools::EUsage(std::string(option) + " given twice");
}

// Digits from `text` at `at` as a number up to `max`; nothing when there are none.
std::optional<int> Digits(std::string_view text, std::size_t& at, int max) {
  std::int64_t v = 0;
  const std::size_t start = at;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // The bound is checked after each digit, so v stays below 10 * max + 10 and a long run of
    // digits cannot overflow it.
    v = v * 10 + (text[at] - '0');
    if (v > max) return std::nullopt;
  }
  if (at == start) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

TGeometry ParseGeometry(std::string_view text) {
  const auto bad = [&](const std::string& why) {
    return tools::EUsage("--geometry '" + std::string(text) + "': " + why);
  };
  TGeometry g;
  // One leading '=' is skipped, so "=300x200" reads like "300x200".
  std::size_t at = text.rfind('=', 0) == 0 ? 1 : 0;
  if (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    g.width = Digits(text, at, kMaxGeometry);
    if (!g.width || *g.width < 1) throw bad("a width of 1 to 16384 expected");
    if (at >= text.size() || (text[at] != 'x' && text[at] != 'X')) throw bad("'x' expected");
    ++at;
    g.height = Digits(text, at, kMaxGeometry);
    if (!g.height || *g.height < 1) throw bad("a height of 1 to 16384 expected");
  }
  if (at < text.size()) {
    // Once anything follows the size, both offsets are required: "300x200+5" fails at the second
    // axis.
    for (int axis = 0; axis < 2; ++axis) {
      if (at >= text.size() || (text[at] != '+' && text[at] != '-'))
        throw bad("'+' or '-' expected before each offset");
      // The sign is kept apart from the number because -0 differs from +0: "-0+10" gives x = 0
      // with from_right set, and y = 10 from the top.
      const bool far = text[at++] == '-';
      const std::optional<int> v = Digits(text, at, kMaxGeometry);
      if (!v) throw bad("an offset of 0 to 16384 expected");
      (axis == 0 ? g.x : g.y) = v;
      (axis == 0 ? g.from_right : g.from_bottom) = far;
    }
  }
  if (at != text.size()) throw bad("unexpected '" + std::string(text.substr(at)) + "'");
  if (!g.width && !g.x) throw bad("a size, a place or both expected");
  return g;
}

TOptions ParseOptions(int argc, const char* const* argv) {
  TOptions o;
  bool samples_given = false, root_given = false, timeout_given = false, names_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Moves i on to the value, so the loop does not take it for an option; `a` was bound before
    // and still names the option in messages.
    const auto value = [&]() -> const char* {
      if (i + 1 >= argc) throw tools::EUsage(std::string(a) + " needs a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "-") {
      Once(a, o.standard_input);
      o.standard_input = true;
    } else if (a == "--form") {
      Once(a, o.form.has_value());
      o.form = Name(a, value());
    } else if (a == "--write-form") {
      Once(a, o.write_form.has_value());
      o.write_form = Name(a, value());
    } else if (a == "--command") {
      Once(a, o.command.has_value());
      o.command = value();
      // A command may start with '-', so it does not go through Name; only a blank one is refused.
      if (o.command->find_first_not_of(" \t") == std::string::npos)
        throw tools::EUsage("--command needs a command");
    } else if (a == "--proc-root") {
      Once(a, root_given);
      root_given = true;
      o.proc_root = Name(a, value());
    } else if (a == "--names") {
      Once(a, names_given);
      names_given = true;
      const std::string list = value();
      // Empty names keep their place: "user,,idle" gives "user", "" and "idle". At the last name
      // comma is npos, and substr cuts the length to what is left.
      for (std::size_t start = 0;;) {
        const std::size_t comma = list.find(',', start);
        o.names.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (a == "--geometry") {
      Once(a, o.geometry.has_value());
      o.geometry = ParseGeometry(value());
    } else if (a == "--per-core") {
      Once(a, o.per_core);
      o.per_core = true;
    } else if (a == "--real-time") {
      Once(a, o.real_time);
      o.real_time = true;
    } else if (a == "--timeout") {
      Once(a, timeout_given);
      timeout_given = true;
      o.timeout = tools::ParseNumber(value(), "timeout", 1, kMaxTimeout);
    } else if (a == "--on-top") {
      Once(a, o.on_top);
      o.on_top = true;
    } else if (a == "--snapshot") {
      Once(a, o.snapshot.has_value());
      o.snapshot = Name(a, value());
    } else if (a == "--samples") {
      Once(a, samples_given);
      samples_given = true;
      o.samples = tools::ParseNumber(value(), "samples", 1, kMaxSamples);
    } else {
      throw tools::EUsage("unknown argument '" + std::string(a) + "'");
    }
  }
  // Help skips the checks of combinations below, but a bad argument anywhere on the line has
  // already been refused in the loop.
  if (o.help) return o;
  if (o.standard_input && o.command) throw tools::EUsage("give - or --command, not both");
  if (samples_given && !o.snapshot) throw tools::EUsage("--samples goes with --snapshot");
  if (timeout_given && !o.snapshot) throw tools::EUsage("--timeout goes with --snapshot");
  if (o.real_time && !o.snapshot) throw tools::EUsage("--real-time goes with --snapshot");
  if (names_given && !o.HaveInput()) throw tools::EUsage("--names goes with - or --command");
  if (o.write_form &&
      (o.form || o.snapshot || o.on_top || (root_given && !o.per_core) || o.geometry))
    throw tools::EUsage(
        "--write-form takes only --per-core (with --proc-root), - or --command "
        "beside it");
  if (o.per_core && (o.form || o.HaveInput()))
    throw tools::EUsage("--per-core goes with the built-in /proc strip");
  if (o.snapshot && o.on_top) throw tools::EUsage("--on-top needs a window, not --snapshot");
  return o;
}

}  // namespace mon
