#include "InteractiveForm.h"

#include <algorithm>
#include <utility>

#include "Feed.h"
#include "TilePictures.h"
#include "ctl/Registration.h"
#include "ctl/TileImage.h"
#include "ctl/Vantrel.h"
#include "rtl/Integers.h"
#include "ui/forms/Application.h"
#include "ui/forms/Timer.h"
#include "ui/menus/PopupMenu.h"
#include "ui/streaming/ClassBuilder.h"
#include "ui/streaming/FormReader.h"
#include "ui/streaming/StandardClasses.h"
#include "ui/streaming/TextForm.h"

TInteractiveForm::TInteractiveForm(ui::TComponent* owner) : ui::TForm(owner) {}
TInteractiveForm::~TInteractiveForm() = default;

void TInteractiveForm::FormCreate(ui::TObject* /*sender*/) {
  // The caption the form description gives; the frozen mark is added to it and taken off.
  caption_ = Caption();
  pictures_ = MakeTilePictures();
  TileImage1->SetPicture(pictures_[0].get());
  ShowFrozen();
}

void TInteractiveForm::Timer1Timer(ui::TObject* /*sender*/) {
  // The demonstration's feed.
  const std::int64_t sample = FeedSample(counter_);
  Vantrel1->AddValue(sample);
  Vantrel2->AddValue(sample);
  for (std::uint8_t place : {5, 10, 20}) Vantrel3->SetValue(place, FeedPosition());
  counter_ = rtl::WrapAdd(counter_, 1);
}

// A click is a press and a release on the strip; a graph on it takes the click itself.
void TInteractiveForm::TileImage1Click(ui::TObject* /*sender*/) {
  picture_index_ = (picture_index_ + 1) % static_cast<int>(pictures_.size());
  TileImage1->SetPicture(pictures_[static_cast<std::size_t>(picture_index_)].get());
}

bool TInteractiveForm::Frozen() const {
  return !Timer1->Enabled();
}

void TInteractiveForm::ShowFrozen() {
  SetCaption(Frozen() ? caption_ + " (frozen)" : caption_);
}

void TInteractiveForm::Vantrel3MouseDown(ui::TObject* /*sender*/, ui::TMouseButton button,
                                         ui::TShiftState /*shift*/, int /*x*/, int /*y*/) {
  if (button != ui::mbLeft) return;
  Timer1->SetEnabled(!Timer1->Enabled());
  ShowFrozen();
}

// A left press on a wave graph may begin a drag: not at once, but once the pointer has moved a
// few pixels with the button held, so that a press alone stays a press.
void TInteractiveForm::GraphMouseDown(ui::TObject* sender, ui::TMouseButton button,
                                      ui::TShiftState /*shift*/, int x, int y) {
  if (button != ui::mbLeft) return;
  grab_ = ui::TPoint{x, y};
  static_cast<ctl::TVantrel*>(sender)->BeginDrag(false);
}

// The strip, and the graphs that lie on it, take a wave graph dropped anywhere on the strip.
void TInteractiveForm::StripDragOver(ui::TObject* /*sender*/, ui::TObject* source, int /*x*/,
                                     int /*y*/, ui::TDragState /*state*/, bool& accept) {
  accept = source == Vantrel1 || source == Vantrel2;
}

void TInteractiveForm::StripDragDrop(ui::TObject* sender, ui::TObject* source, int x, int y) {
  auto* graph = static_cast<ctl::TVantrel*>(source);
  // (x, y) is in the coordinates of the control dropped on: make it the strip's.
  const auto* target = static_cast<ui::TControl*>(sender);
  if (target != TileImage1) {
    x += target->Left() - TileImage1->Left();
    y += target->Top() - TileImage1->Top();
  }
  // Where the pressed point lands on the strip, kept inside it.
  const int left = std::clamp(x - grab_.X, 0, std::max(0, TileImage1->Width() - graph->Width()));
  const int top = std::clamp(y - grab_.Y, 0, std::max(0, TileImage1->Height() - graph->Height()));
  // The graph paints the strip's tiles shifted by its own place, so they still line up.
  graph->SetBounds(TileImage1->Left() + left, TileImage1->Top() + top, graph->Width(),
                   graph->Height());
}

ctl::TVantrel* TInteractiveForm::MenuGraph() const {
  return dynamic_cast<ctl::TVantrel*>(GraphMenu->PopupComponent());
}

// Before the menu opens: check the view and the bevel of the graph it was opened on.
void TInteractiveForm::GraphMenuPopup(ui::TObject* /*sender*/) {
  const ctl::TVantrel* graph = MenuGraph();
  if (graph == nullptr) return;
  ViewBars->SetChecked(graph->ViewStyle() == ctl::vsGraph);
  ViewLabels->SetChecked(graph->ViewStyle() == ctl::vsLabels);
  BevelNone->SetChecked(graph->Bevel() == ui::bvNone);
  BevelLowered->SetChecked(graph->Bevel() == ui::bvLowered);
  BevelRaised->SetChecked(graph->Bevel() == ui::bvRaised);
}

// The items' OnClick runs once the menu has closed. The setters request a repaint.
void TInteractiveForm::ViewBarsClick(ui::TObject* /*sender*/) {
  if (ctl::TVantrel* graph = MenuGraph()) graph->SetViewStyle(ctl::vsGraph);
}
void TInteractiveForm::ViewLabelsClick(ui::TObject* /*sender*/) {
  if (ctl::TVantrel* graph = MenuGraph()) graph->SetViewStyle(ctl::vsLabels);
}
void TInteractiveForm::BevelNoneClick(ui::TObject* /*sender*/) {
  if (ctl::TVantrel* graph = MenuGraph()) graph->SetBevel(ui::bvNone);
}
void TInteractiveForm::BevelLoweredClick(ui::TObject* /*sender*/) {
  if (ctl::TVantrel* graph = MenuGraph()) graph->SetBevel(ui::bvLowered);
}
void TInteractiveForm::BevelRaisedClick(ui::TObject* /*sender*/) {
  if (ctl::TVantrel* graph = MenuGraph()) graph->SetBevel(ui::bvRaised);
}

void RegisterInteractiveClasses() {
  ui::RegisterStandardClasses();
  ctl::RegisterControls();
  using F = TInteractiveForm;
  // The fields that the form description's objects bind to by name, and the handlers it names.
  ui::TClassBuilder<F>("TInteractiveForm", "TForm")
      .Field<ctl::TTileImage>("TileImage1", &F::TileImage1)
      .Field<ctl::TVantrel>("Vantrel1", &F::Vantrel1)
      .Field<ctl::TVantrel>("Vantrel2", &F::Vantrel2)
      .Field<ctl::TVantrel>("Vantrel3", &F::Vantrel3)
      .Field<ui::TTimer>("Timer1", &F::Timer1)
      .Field<ui::TPopupMenu>("GraphMenu", &F::GraphMenu)
      .Field<ui::TMenuItem>("ViewBars", &F::ViewBars)
      .Field<ui::TMenuItem>("ViewLabels", &F::ViewLabels)
      .Field<ui::TMenuItem>("BevelNone", &F::BevelNone)
      .Field<ui::TMenuItem>("BevelLowered", &F::BevelLowered)
      .Field<ui::TMenuItem>("BevelRaised", &F::BevelRaised)
      .Method("FormCreate", &F::FormCreate)
      .Method("Timer1Timer", &F::Timer1Timer)
      .Method("TileImage1Click", &F::TileImage1Click)
      .Method("Vantrel3MouseDown", &F::Vantrel3MouseDown)
      .Method("GraphMouseDown", &F::GraphMouseDown)
      .Method("StripDragOver", &F::StripDragOver)
      .Method("StripDragDrop", &F::StripDragDrop)
      .Method("GraphMenuPopup", &F::GraphMenuPopup)
      .Method("ViewBarsClick", &F::ViewBarsClick)
      .Method("ViewLabelsClick", &F::ViewLabelsClick)
      .Method("BevelNoneClick", &F::BevelNoneClick)
      .Method("BevelLoweredClick", &F::BevelLoweredClick)
      .Method("BevelRaisedClick", &F::BevelRaisedClick);
}

void UseInteractiveForm(std::string text) {
  ui::TApplication::SetFormLoader(
      [text = std::move(text)](ui::TForm& form) { ui::LoadForm(form, ui::ReadTextForm(text)); });
}
