#include "MainForm.h"

#include <cmath>
#include <string>

#include "ctl/Vantrel.h"
#include "rtl/Integers.h"
#include "rtl/Numbers.h"
#include "rtl/Random.h"
#include "ui/forms/Timer.h"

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

namespace {

// A graph's stored properties, in the order they are assigned.
struct GraphValues {
  const char* name;
  int left, top, width, height;
  const char* after_string;  // empty: not stored
  std::uint8_t between_space;
  ui::TPanelBevel bevel;
  ui::TColor color_bg, color_fg, color_text;
  const char* desc_string;  // empty: not stored
  bool disp_upper, disp_after;
  std::int32_t divisor, line_pos;
  bool show_line;
  std::int32_t value_max, value_min;
  ctl::TViewStyle view_style;
};

// The stored values of the three graphs.
constexpr GraphValues kVantrel1{.name = "Vantrel1",
                                .left = 8,
                                .top = 24,
                                .width = 169,
                                .height = 65,
                                .after_string = "",
                                .between_space = 3,
                                .bevel = ui::bvRaised,
                                .color_bg = ui::clBtnFace,
                                .color_fg = ui::clRed,
                                .color_text = ui::clWindowText,
                                .desc_string = "",
                                .disp_upper = true,
                                .disp_after = true,
                                .divisor = 100,
                                .line_pos = 40,
                                .show_line = true,
                                .value_max = 100,
                                .value_min = -100,
                                .view_style = ctl::vsGraph};
constexpr GraphValues kVantrel2{.name = "Vantrel2",
                                .left = 208,
                                .top = 40,
                                .width = 57,
                                .height = 41,
                                .after_string = "AfterString",
                                .between_space = 3,
                                .bevel = ui::bvNone,
                                .color_bg = ui::clBtnFace,
                                .color_fg = ui::clRed,
                                .color_text = ui::clWindowText,
                                .desc_string = "sin(x)",
                                .disp_upper = true,
                                .disp_after = true,
                                .divisor = 100,
                                .line_pos = 0,
                                .show_line = false,
                                .value_max = 100,
                                .value_min = -20,
                                .view_style = ctl::vsLabels};
constexpr GraphValues kVantrel3{.name = "Vantrel3",
                                .left = 120,
                                .top = 136,
                                .width = 88,
                                .height = 65,
                                .after_string = "",
                                .between_space = 3,
                                .bevel = ui::bvLowered,
                                .color_bg = ui::clBlack,
                                .color_fg = ui::clWhite,
                                .color_text = ui::clRed,
                                .desc_string = "",
                                .disp_upper = true,
                                .disp_after = true,
                                .divisor = 0,
                                .line_pos = 0,
                                .show_line = false,
                                .value_max = 100,
                                .value_min = -20,
                                .view_style = ctl::vsGraph};

ctl::TVantrel* CreateGraph(TForm1& form, const GraphValues& v) {
  auto* g = new ctl::TVantrel(&form);
  g->BeginLoading();
  g->SetParent(&form);
  g->SetName(v.name);
  g->SetLeft(v.left);
  g->SetTop(v.top);
  g->SetWidth(v.width);
  g->SetHeight(v.height);
  if (*v.after_string != '\0') g->SetAfterString(v.after_string);
  g->SetBetweenSpace(v.between_space);
  g->SetBevel(v.bevel);
  g->SetColorBg(v.color_bg);
  g->SetColorFg(v.color_fg);
  g->SetColorText(v.color_text);  // draws already, on the plain background
  if (*v.desc_string != '\0') g->SetDescString(v.desc_string);
  g->SetDispUpper(v.disp_upper);
  g->SetDispAfter(v.disp_after);
  g->SetDivisor(v.divisor);
  g->SetLinePos(v.line_pos);
  g->SetShowLine(v.show_line);
  g->SetValueMax(v.value_max);
  g->SetValueMin(v.value_min);
  g->SetViewStyle(v.view_style);
  return g;
}

}  // namespace

std::unique_ptr<TForm1> CreateForm1InCode() {
  auto form = std::make_unique<TForm1>(nullptr);
  TForm1* f = form.get();
  f->BeginLoading();
  f->SetLeft(331);
  f->SetTop(154);
  f->SetWidth(301);
  f->SetHeight(243);
  f->SetCaption("Vantrel & TileImage Example");
  f->Font().SetCharset(ui::DEFAULT_CHARSET);
  f->Font().SetColor(ui::clWindowText);
  f->Font().SetHeight(-11);
  f->Font().SetName("MS Sans Serif");
  f->Font().SetStyle(ui::TFontStyles{});
  f->OnCreate = [f](ui::TObject* sender) { f->FormCreate(sender); };

  f->Vantrel1 = CreateGraph(*f, kVantrel1);
  f->Vantrel2 = CreateGraph(*f, kVantrel2);
  f->Vantrel3 = CreateGraph(*f, kVantrel3);

  f->Timer1 = new ui::TTimer(f);
  f->Timer1->BeginLoading();
  f->Timer1->SetName("Timer1");
  f->Timer1->SetInterval(10);
  f->Timer1->SetOnTimer([f](ui::TObject* sender) { f->Timer1Timer(sender); });

  f->Loaded();
  for (int i = 0; i < f->ComponentCount(); ++i) f->Components(i)->Loaded();
  if (f->OnCreate) f->OnCreate(f);
  return form;
}
