// The demonstration without a window: builds Form1, delivers a few timer ticks and prints what
// the three graphs hold.
#include <cstdio>

#include "MainForm.h"
#include "ctl/Vantrel.h"
#include "ui/forms/Timer.h"

namespace {

void PrintNewest(const char* name, const ctl::TVantrel& g, int n) {
  std::printf("%s (%d shown):", name, g.ValuesCount());
  for (int i = g.ValuesCount() - n; i < g.ValuesCount(); ++i)
    std::printf(" %lld", static_cast<long long>(g.Value(i)));
  std::printf("\n");
}

}  // namespace

int main() {
  auto form = CreateForm1InCode();
  constexpr int kTicks = 5;
  for (int i = 0; i < kTicks; ++i) form->Timer1->Tick();

  std::printf("%s: %d ticks\n", form->Caption().c_str(), kTicks);
  PrintNewest("Vantrel1", *form->Vantrel1, kTicks);
  PrintNewest("Vantrel2", *form->Vantrel2, kTicks);
  if (auto text = form->Vantrel1->ValueText(ctl::vsGraph))
    std::printf("Vantrel1 caption: \"%s\"\n", text->c_str());
  if (auto text = form->Vantrel2->ValueText(ctl::vsLabels))
    std::printf("Vantrel2 value line: \"%s\"\n", text->c_str());
  std::printf("Vantrel3 positions 5, 10, 20: %lld %lld %lld\n",
              static_cast<long long>(form->Vantrel3->Value(5)),
              static_cast<long long>(form->Vantrel3->Value(10)),
              static_cast<long long>(form->Vantrel3->Value(20)));
  std::printf("counter: %d\n", form->Counter());
  return 0;
}
