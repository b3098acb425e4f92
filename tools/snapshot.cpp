// Renders the demonstration's form after a number of timer ticks into a PNG file, as the window
// shows it (client area only):
//   vantrel-snapshot out.png [ticks] [scale]
// The program runs on the headless window system: the form is loaded from the form description the
// program carries and shown, its timer ticks `ticks` times (default 100) on the virtual clock,
// and what the window then shows is written; `scale` (default 1) enlarges each pixel for a
// closer look. The file is written whole or not at all; a long run shows its progress on a
// terminal.
#include <cstdint>
#include <cstdio>
#include <string>

#include "HeadlessRun.h"
#include "MainForm.h"
#include "MainFormRegistration.h"
#include "ToolSupport.h"
#include "ui/forms/Application.h"
#include "ui/forms/Timer.h"
#include "ui/graphics/Png.h"
#include "ui/graphics/Surface.h"
#include "ui/headless/HeadlessSystem.h"

namespace {

constexpr char kUsage[] = "usage: vantrel-snapshot out.png [ticks] [scale]\n";
constexpr char kHelp[] =
    "Writes the demonstration's form as its window shows it after a number of timer ticks,\n"
    "as a PNG file. The form runs without a display, on the headless window system's virtual\n"
    "clock, so the picture is exact and takes no time to wait for.\n"
    "\n"
    "  ticks   timer ticks of 10 ms before the picture, 0 to 100,000,000 (default 100)\n"
    "  scale   each pixel enlarged this many times, 1 to 16 (default 1)\n"
    "  --help  this text\n"
    "\n"
    "The file is written whole or not at all; a run of 10,000 ticks or more shows its progress\n"
    "on standard error while that is a terminal.\n";
constexpr std::int64_t kMaxTicks = 100'000'000;  // about ten minutes of drawing
constexpr std::int64_t kMaxScale = 16;
// Runs shorter than this end before a progress line would be worth reading.
constexpr std::int64_t kProgressFrom = 10'000;

ui::TSurface Enlarged(const ui::TSurface& s, int scale) {
  ui::TSurface big(s.Width() * scale, s.Height() * scale);
  for (int y = 0; y < big.Height(); ++y)
    for (int x = 0; x < big.Width(); ++x) big.Row(y)[x] = s.Pixel(x / scale, y / scale);
  return big;
}

void Snapshot(const std::string& out, std::int64_t ticks, int scale) {
  ui::THeadlessSystem system;
  RegisterDemoClasses();
  TForm1* form = nullptr;
  ui::Application().CreateForm(form);
  // The progress counts the ticks around the form's own handler, before the clock starts.
  tools::TProgress progress("vantrel-snapshot", "tick", ticks, kProgressFrom);
  std::int64_t done = 0;
  form->Timer1->SetOnTimer(
      [&progress, &done, handler = form->Timer1->OnTimer()](ui::TObject* sender) {
        if (handler) handler(sender);
        progress.Step(++done);
      });
  RunTicks(system, *form->Timer1, ticks);
  progress.Finish();
  const ui::TSurface& shown = system.MainWindow().pixels;
  const ui::TSurface picture = scale == 1 ? ui::TSurface() : Enlarged(shown, scale);
  tools::WriteWholeFile(
      out, [&](const std::string& file) { ui::SavePng(scale == 1 ? shown : picture, file); });
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunTool("vantrel-snapshot", kUsage, [&] {
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "--help" || first == "-h")) {
      std::printf("%s\n%s", kUsage, kHelp);
      return;
    }
    if (argc < 2 || argc > 4) throw tools::EUsage("expected an output file, ticks and scale");
    // An output name that starts with '-' is an option, not a file to write.
    if (first.empty() || first[0] == '-')
      throw tools::EUsage("'" + first + "' is no output file name");
    const std::int64_t ticks = argc > 2 ? tools::ParseNumber(argv[2], "ticks", 0, kMaxTicks) : 100;
    const std::int64_t scale = argc > 3 ? tools::ParseNumber(argv[3], "scale", 1, kMaxScale) : 1;
    Snapshot(first, ticks, static_cast<int>(scale));
  });
}
