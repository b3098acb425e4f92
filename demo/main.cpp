// The demonstration without a window: loads Form1 from the description it carries, delivers a
// few timer ticks and prints what the three graphs hold.
#include <cstdio>
#include <exception>

#include "MainForm.h"
#include "MainFormRegistration.h"
#include "ctl/Vantrel.h"
#include "ui/forms/Application.h"
#include "ui/forms/Timer.h"

namespace {

TForm1* Form1 = nullptr;

void PrintNewest(const char* name, const ctl::TVantrel& g, int n) {
  std::printf("%s (%d shown):", name, g.ValuesCount());
  for (int i = g.ValuesCount() - n; i < g.ValuesCount(); ++i)
    std::printf(" %lld", static_cast<long long>(g.Value(i)));
  std::printf("\n");
}

}  // namespace

int main() {
  RegisterDemoClasses();
  ui::Application().Initialize();
  try {
    ui::Application().CreateForm(Form1);
  } catch (const std::exception& e) {
    // A form that cannot be built from its description ends the program, once reported.
    ui::Application().ShowException(e);
    return 1;
  }

  constexpr int kTicks = 5;
  for (int i = 0; i < kTicks; ++i) Form1->Timer1->Tick();

  std::printf("%s: %d ticks\n", Form1->Caption().c_str(), kTicks);
  PrintNewest("Vantrel1", *Form1->Vantrel1, kTicks);
  PrintNewest("Vantrel2", *Form1->Vantrel2, kTicks);
  if (auto text = Form1->Vantrel1->ValueText(ctl::vsGraph))
    std::printf("Vantrel1 caption: \"%s\"\n", text->c_str());
  if (auto text = Form1->Vantrel2->ValueText(ctl::vsLabels))
    std::printf("Vantrel2 value line: \"%s\"\n", text->c_str());
  std::printf("Vantrel3 positions 5, 10, 20: %lld %lld %lld\n",
              static_cast<long long>(Form1->Vantrel3->Value(5)),
              static_cast<long long>(Form1->Vantrel3->Value(10)),
              static_cast<long long>(Form1->Vantrel3->Value(20)));
  std::printf("counter: %d\n", Form1->Counter());
  delete Form1;
  return 0;
}
