// Renders the demonstration's form after a number of timer ticks into a PNG file, as the window
// shows it (client area only):
//   snapshot out.png [ticks] [scale]
// The program runs on the headless window system: the form is loaded from the description the
// program carries and shown, its timer ticks `ticks` times (default 100) on the virtual clock,
// and what the window then shows is written; `scale` (default 1) enlarges each pixel for a
// closer look.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "MainForm.h"
#include "MainFormRegistration.h"
#include "ui/forms/Application.h"
#include "ui/forms/Timer.h"
#include "ui/graphics/Png.h"
#include "ui/graphics/Surface.h"
#include "ui/headless/HeadlessSystem.h"

namespace {

ui::TSurface Enlarged(const ui::TSurface& s, int scale) {
  ui::TSurface big(s.Width() * scale, s.Height() * scale);
  for (int y = 0; y < big.Height(); ++y)
    for (int x = 0; x < big.Width(); ++x) big.Row(y)[x] = s.Pixel(x / scale, y / scale);
  return big;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr char kUsage[] = "usage: snapshot out.png [ticks] [scale]\n";
  // An output name that starts with '-' is an option, not a file to write.
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc < 2 || argc > 4 || argv[1][0] == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const int ticks = argc > 2 ? std::atoi(argv[2]) : 100;
  const int scale = argc > 3 ? std::atoi(argv[3]) : 1;
  if (ticks < 0 || scale < 1 || scale > 16) {
    std::fprintf(stderr, "snapshot: ticks must be 0 or more, scale 1 to 16\n");
    return 2;
  }
  try {
    ui::THeadlessSystem system;
    RegisterDemoClasses();
    TForm1* form = nullptr;
    ui::Application().CreateForm(form);
    // Just after the last tick, once the window shows it.
    system.At(static_cast<std::uint64_t>(ticks) * form->Timer1->Interval() *
                      ui::THeadlessSystem::kMillisecond +
                  1,
              [] { ui::Application().Terminate(); });
    ui::Application().Run();
    const ui::TSurface& shown = system.MainWindow().pixels;
    ui::SavePng(scale == 1 ? shown : Enlarged(shown, scale), argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "snapshot: %s\n", e.what());
    return 1;
  }
  return 0;
}
