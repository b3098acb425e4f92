/*
 * Parses the arguments in one pass and then checks which options may stand together. An option is
 * first tested for being repeated, then takes its value, which moves the loop past it.
 * Combinations are tested only after the loop, so the order of the arguments does not matter.
 */
#include "Options.h"

#include <string_view>

#include "ToolSupport.h"

namespace mon {

namespace {

// A file or folder name: an argument that starts with '-' is an option, not a name.
std::string Name(std::string_view option, const char* value) {
  const std::string v = value;
  // Also catches a forgotten value, as in "--form --on-top". A file whose name does start with '-'
  // can be given as ./-name.
  if (v.empty() || v[0] == '-')
    throw tools::EUsage(std::string(option) + " needs a name, not '" + v + "'");
  return v;
}

// Has to be called before the option is stored, since `given` is often read from the stored option
// itself.
void Once(std::string_view option, bool given) {
  if (given) throw tools::EUsage(std::string(option) + " given twice");
}

}  // namespace

TOptions ParseOptions(int argc, const char* const* argv) {
  TOptions o;
  // These two options have defaults, so their values cannot tell whether they were given.
  bool samples_given = false, root_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const auto value = [&]() -> const char* {
      if (i + 1 >= argc) throw tools::EUsage(std::string(a) + " needs a value");
      // Advances the loop's own `i`, so that the value is not parsed as an option next.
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
      // Not passed through Name: a command is free text, and only a blank one is refused.
      o.command = value();
      if (o.command->find_first_not_of(" \t") == std::string::npos)
        throw tools::EUsage("--command needs a command");
    } else if (a == "--proc-root") {
      Once(a, root_given);
      root_given = true;
      o.proc_root = Name(a, value());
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
  // Help wins over a wrong combination, but not over an argument refused in the loop.
  if (o.help) return o;
  if (o.standard_input && o.command) throw tools::EUsage("give - or --command, not both");
  if (samples_given && !o.snapshot) throw tools::EUsage("--samples goes with --snapshot");
  // --samples needs no test here: without --snapshot it was refused above, and with it this line
  // refuses.
  if (o.write_form && (o.form || o.snapshot || o.on_top || root_given))
    throw tools::EUsage("--write-form takes only - or --command beside it");
  if (o.snapshot && o.on_top) throw tools::EUsage("--on-top needs a window, not --snapshot");
  return o;
}

}  // namespace mon
