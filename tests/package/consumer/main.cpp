// A program outside the project: places a graph on a form of the installed library and checks
// that it draws.
#include <cstdio>

#include "ctl/Vantrel.h"
#include "ui/forms/Form.h"

int main() {
  ui::TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* graph = new ctl::TVantrel(&form);
  graph->SetParent(&form);
  for (int i = 0; i < 10; ++i) graph->AddValue(i * 10);
  // The newest bar (value 90) stands at x = 1 + 27 * 3 and covers the row above the zero line.
  const unsigned pixel = form.Surface().Pixel(1 + 27 * 3, graph->Layout().ZeroLine - 1);
  std::printf("%d shown, bar pixel %06x\n", graph->ValuesCount(), pixel);
  return pixel == 0xFF0000 ? 0 : 1;
}
