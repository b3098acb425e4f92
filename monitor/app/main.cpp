// vantrel-monitor: a strip of graphs of the machine's load, or of the numbers any command
// prints, laid out by a form description (see Options.h for the command line).
#include <cstdio>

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
      tools::WriteWholeFile(*o.write_form, mon::BuiltInForm(o));
      return;
    }
    mon::RunMonitor(o);
  });
}
