// The same window as GraphInCode.cpp, from a form description: the form's controls and their
// properties, and which method each event runs, are text that the program carries; the form
// class holds the fields the description fills and the handlers it names. The parts between
// the "// [...]" lines are shown in docs/guide.md.
//
//   guide-graph-from-form                             the window (needs a display)
//   guide-graph-from-form --headless TICKS [out.png]  no window (see Headless.h)
#include <cmath>

#include "Headless.h"
#include "ctl/Registration.h"
#include "ctl/Vantrel.h"
#include "ui/forms/Application.h"
#include "ui/forms/Form.h"
#include "ui/forms/Timer.h"
#include "ui/platform/Display.h"
#include "ui/streaming/ClassBuilder.h"
#include "ui/streaming/FormResources.h"
#include "ui/streaming/StandardClasses.h"

// [description]
// The form description, in the text form (vantrel-formconv converts it to the binary stream
// and back). Each "object Name: TClass" is created, named and given its properties in this
// order; OnTimer names a published method of the form.
constexpr char kGraphForm[] = R"(object GraphForm: TGraphForm
  Left = 200
  Top = 150
  Width = 216
  Height = 127
  Caption = 'One graph'
  object Graph: TVantrel
    Left = 8
    Top = 8
    Width = 192
    Height = 84
    ValueMax = 100
    ValueMin = -100
  end
  object Timer: TTimer
    Interval = 20
    OnTimer = TimerTimer
  end
end
)";
// [description]

// [form]
class TGraphForm : public ui::TForm {
 public:
  using ui::TForm::TForm;
  // The class name finds the form's description and must be the one registered.
  std::string_view ClassName() const override { return "TGraphForm"; }

  // Published fields: set as the description's objects of these names are created.
  ctl::TVantrel* Graph = nullptr;
  ui::TTimer* Timer = nullptr;

  // A published method: the handler the description's OnTimer names.
  void TimerTimer(ui::TObject* /*sender*/) {
    Graph->AddValue(static_cast<int>(std::lround(90 * std::sin(0.15 * ticks_++))));
  }

 private:
  int ticks_ = 0;
};

// Tells the class registry what the description may name: the class library's classes, the
// controls, and this form with its published fields and methods; then registers the
// description under the form's class name.
void RegisterGraphForm() {
  ui::RegisterStandardClasses();
  ctl::RegisterControls();
  ui::TClassBuilder<TGraphForm>("TGraphForm", "TForm")
      .Field<ctl::TVantrel>("Graph", &TGraphForm::Graph)
      .Field<ui::TTimer>("Timer", &TGraphForm::Timer)
      .Method("TimerTimer", &TGraphForm::TimerTimer);
  ui::RegisterFormResource("TGraphForm", kGraphForm);
}
// [form]

namespace {

TGraphForm* GraphForm = nullptr;

}  // namespace

// [main]
int main(int argc, char** argv) {
  RegisterGraphForm();
  if (Headless(argc, argv))
    return RunHeadless(argc, argv, GraphForm, &ui::TApplication::CreateForm<TGraphForm>,
                       &TGraphForm::Graph);

  ui::TDisplay display;
  ui::Application().CreateForm(GraphForm);  // constructs the form, then reads its description
  ui::Application().Run();
  return 0;
}
// [main]
