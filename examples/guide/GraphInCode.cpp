// A window with one graph fed by a timer, all made in code: no form description. The parts
// between the "// [...]" lines are shown in docs/guide.md.
//
//   guide-graph-in-code                             the window (needs a display)
//   guide-graph-in-code --headless TICKS [out.png]  no window (see Headless.h)
#include <cmath>

#include "Headless.h"
#include "ctl/Vantrel.h"
#include "ui/forms/Application.h"
#include "ui/forms/Form.h"
#include "ui/forms/Timer.h"
#include "ui/platform/Display.h"

// [form]
// The form builds its controls in its constructor. Each is owned by the form (freed with
// it) and shown on it (its parent).
class TGraphForm : public ui::TForm {
 public:
  explicit TGraphForm(ui::TComponent* owner) : ui::TForm(owner) {
    SetCaption("One graph");
    SetBounds(200, 150, 216, 127);  // outer size: a client area of 208 × 100

    Graph = new ctl::TVantrel(this);
    Graph->SetParent(this);
    Graph->SetBounds(8, 8, 192, 84);
    Graph->SetValueMin(-100);
    Graph->SetValueMax(100);

    Timer = new ui::TTimer(this);
    Timer->SetInterval(20);  // milliseconds
    Timer->SetOnTimer([this](ui::TObject*) { Graph->AddValue(NextSample()); });
  }

  ctl::TVantrel* Graph;
  ui::TTimer* Timer;

 private:
  // A sine wave, one step a tick.
  int NextSample() { return static_cast<int>(std::lround(90 * std::sin(0.15 * ticks_++))); }
  int ticks_ = 0;
};
// [form]

namespace {

TGraphForm* GraphForm = nullptr;

}  // namespace

// [main]
int main(int argc, char** argv) {
  if (Headless(argc, argv))
    return RunHeadless(argc, argv, GraphForm, &ui::TApplication::CreateNewForm<TGraphForm>,
                       &TGraphForm::Graph);

  ui::TDisplay display;                        // the desktop's window system, while it lives
  ui::Application().CreateNewForm(GraphForm);  // the first form made is the main form
  ui::Application().Run();                     // shows it; returns once its window is closed
  return 0;
}
// [main]
