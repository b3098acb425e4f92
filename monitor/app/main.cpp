// vantrel-monitor: a strip of graphs of the machine's load, or of the numbers any command
// prints, laid out by a form description (see Options.h for the command line).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "Monitor.h"
#include "Options.h"
#include "ToolSupport.h"
#include "rtl/Exceptions.h"

namespace {

// Descriptors 0 to 2 that are closed are opened on /dev/null, so that no file or connection
// the program opens takes their place: a closed standard input would be read as the display
// connection. Returns whether standard input was closed.
bool OpenStandardDescriptors() {
  bool input_closed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) continue;
    if (fd == 0) input_closed = true;
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) ::close(opened);  // a lower one was free: not ours to fill
  }
  return input_closed;
}

}  // namespace

int main(int argc, char** argv) {
  const bool input_closed = OpenStandardDescriptors();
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
    if (o.standard_input && input_closed)
      throw rtl::EInOutError("standard input is closed: nothing to read for '-'");
    mon::RunMonitor(o);
  });
}
