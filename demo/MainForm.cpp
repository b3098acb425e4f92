#include "MainForm.h"

#include <cmath>
#include <string>

#include "MainFormRegistration.h"
#include "ctl/Vantrel.h"
#include "rtl/Integers.h"
#include "rtl/Numbers.h"
#include "rtl/Random.h"
#include "ui/forms/Timer.h"
#include "ui/streaming/FormReader.h"
#include "ui/streaming/FormResources.h"

TForm1::TForm1(ui::TComponent* owner) : ui::TForm(owner) {}

std::int32_t FeedSample(std::int32_t counter) {
  const rtl::Extended argument = static_cast<rtl::Extended>(counter) * rtl::kOneTenth;
  // glibc's extended sine is accurate to about one unit in the last place over the whole
  // counter range; the sample only needs it to land on the right side of each half.
  const rtl::Extended scaled = std::sin(argument) * rtl::kHundred;
  return rtl::Round(scaled);
}

void TForm1::Timer1Timer(ui::TObject* /*sender*/) {
  const std::int64_t sample = FeedSample(FCounter);
  Vantrel1->AddValue(sample);
  Vantrel2->AddValue(sample);
  // One draw immediately before each call, in this order.
  Vantrel3->SetValue(5, rtl::Random(120) - 20);
  Vantrel3->SetValue(10, rtl::Random(120) - 20);
  Vantrel3->SetValue(20, rtl::Random(120) - 20);
  FCounter = rtl::WrapAdd(FCounter, 1);
}

void TForm1::FormCreate(ui::TObject* /*sender*/) {
  FCounter = 0;
}

std::unique_ptr<TForm1> CreateForm1() {
  RegisterDemoClasses();
  auto form = std::make_unique<TForm1>(nullptr);
  ui::LoadForm(*form, ui::FindFormResource(form->ClassName()));
  form->DoCreate();
  return form;
}
