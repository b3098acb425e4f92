/*
 * Timer ticks push samples into the graphs, with FCounter as the sine's argument; CreateForm1
 * registers the classes before loading the description that names them.
 */
#include "MainForm.h"

#include "Feed.h"
#include "MainFormRegistration.h"
#include "ctl/Vantrel.h"
#include "rtl/Integers.h"
#include "ui/forms/Timer.h"
#include "ui/streaming/FormReader.h"
#include "ui/streaming/FormResources.h"

TForm1::TForm1(ui::TComponent* owner) : ui::TForm(owner) {}

void TForm1::Timer1Timer(ui::TObject* /*sender*/) {
  const std::int64_t sample = FeedSample(FCounter);
  Vantrel1->AddValue(sample);
  Vantrel2->AddValue(sample);
  // One draw immediately before each call, in this order.
  Vantrel3->SetValue(5, FeedPosition());
  Vantrel3->SetValue(10, FeedPosition());
  Vantrel3->SetValue(20, FeedPosition());
  // Reached only if no call above threw; otherwise the next tick repeats the same sine sample.
  FCounter = rtl::WrapAdd(FCounter, 1);
}

void TForm1::FormCreate(ui::TObject* /*sender*/) {
  FCounter = 0;
}

std::unique_ptr<TForm1> CreateForm1() {
  RegisterDemoClasses();
  auto form = std::make_unique<TForm1>(nullptr);
  ui::LoadForm(*form, ui::FindFormResource(form->ClassName()));
  // Comes after loading, so the creation handler finds the component fields bound.
  form->DoCreate();
  return form;
}
