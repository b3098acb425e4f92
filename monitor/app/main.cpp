// vantrel-monitor: a strip of graphs of the machine's load, or of the numbers any command
// prints, laid out by a form description (see Options.h for the command line).
#include <cstdio>
#include <span>

#include "Monitor.h"
#include "Options.h"
#include "ToolSupport.h"

int main(int argc, char** argv) {
  return tools::RunTool("vantrel-monitor", mon::kUsage, [&] {
    const mon::TOptions o = mon::ParseOptions(argc, argv);
    if (o.help) {
      std::fputs(mon::kUsage, stdout);
      return;
    }
    if (o.write_form) {
      const std::string_view text = mon::BuiltInForm(o);
      tools::WriteWholeFile(
          *o.write_form,
          std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
      return;
    }
    mon::RunMonitor(o);
  });
}
