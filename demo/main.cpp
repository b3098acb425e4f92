// The demonstration program: a window with the tile strip and the three graphs, fed by the
// form's timer until the window is closed.
//
//   vantrel-demo              the window (needs a display)
//   vantrel-demo --headless   no window: five timer ticks, then what the graphs hold
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "HeadlessRun.h"
#include "MainForm.h"
#include "MainFormRegistration.h"
#include "Resources.h"
#include "ctl/Vantrel.h"
#include "ui/forms/Application.h"
#include "ui/forms/Timer.h"
#include "ui/headless/HeadlessSystem.h"
#include "ui/platform/Display.h"

namespace {

TForm1* Form1 = nullptr;

void PrintNewest(const char* name, const ctl::TVantrel& g, int n) {
  std::printf("%s (%d shown):", name, g.ValuesCount());
  for (int i = g.ValuesCount() - n; i < g.ValuesCount(); ++i)
    std::printf(" %lld", static_cast<long long>(g.Value(i)));
  std::printf("\n");
}

constexpr char kUsage[] = "usage: vantrel-demo [--headless]\n";
constexpr char kHelp[] =
    "A window with a strip of marble tiles, a bar graph of a sine feed and its value as three\n"
    "text lines blended into the tiles, and a black graph of three random positions; the\n"
    "form's timer feeds them every 10 ms until the window is closed.\n"
    "\n"
    "  --headless  no window: the form on the headless window system's virtual clock for\n"
    "              five timer ticks, then what the graphs hold, printed\n"
    "  --help      this text\n";
constexpr int kHeadlessTicks = 5;

// The form after a few ticks, printed: the program's check without a window.
void PrintTicks(int ticks) {
  std::printf("%s: %d ticks\n", Form1->Caption().c_str(), ticks);
  PrintNewest("Vantrel1", *Form1->Vantrel1, ticks);
  PrintNewest("Vantrel2", *Form1->Vantrel2, ticks);
  if (auto text = Form1->Vantrel1->ValueText(ctl::vsGraph))
    std::printf("Vantrel1 caption: \"%s\"\n", text->c_str());
  if (auto text = Form1->Vantrel2->ValueText(ctl::vsLabels))
    std::printf("Vantrel2 value line: \"%s\"\n", text->c_str());
  std::printf("Vantrel3 positions 5, 10, 20: %lld %lld %lld\n",
              static_cast<long long>(Form1->Vantrel3->Value(5)),
              static_cast<long long>(Form1->Vantrel3->Value(10)),
              static_cast<long long>(Form1->Vantrel3->Value(20)));
  std::printf("counter: %d\n", Form1->Counter());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf("%s\n%s", kUsage, kHelp);
    return 0;
  }
  const bool headless = argc == 2 && std::strcmp(argv[1], "--headless") == 0;
  if (argc > 1 && !headless) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  RegisterDemoClasses();

  std::unique_ptr<ui::THeadlessSystem> headless_system;
  std::unique_ptr<ui::TDisplay> display;
  if (headless) {
    headless_system = std::make_unique<ui::THeadlessSystem>();
  } else {
    try {
      display = std::make_unique<ui::TDisplay>();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vantrel-demo: %s\n", e.what());
      std::fprintf(stderr, "vantrel-demo: the window needs a display; --headless runs without\n");
      return 1;
    }
  }

  ui::Application().Initialize();
  ui::Application().SetIcon(MainIconResource());
  try {
    ui::Application().CreateForm(Form1);
  } catch (const std::exception& e) {
    // A form that cannot be built from its form description ends the program, once reported.
    ui::Application().ShowException(e);
    return 1;
  }

  try {
    if (headless) {
      RunTicks(*headless_system, *Form1->Timer1, kHeadlessTicks,
               [] { PrintTicks(kHeadlessTicks); });
      return 0;
    }
    ui::Application().Run();
  } catch (const std::exception& e) {
    ui::Application().ShowException(e);  // no window could be made for the form
    return 1;
  }
  return 0;
}
