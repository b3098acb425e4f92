/*
 * Drives an application on a headless window system with scripted pointer messages and turns the
 * events its controls get into text lines that a test can compare. BuildForm frees what the
 * application still owns, makes the form, the strip and the graph, and has LogEvents hook them to
 * the shared log. RunSteps puts each step on the virtual clock, and a step sends messages made by
 * At through Send or ClickAt. The system must exist before the form and outlast it, so SetUp makes
 * it first and TearDown resets it last.
 */
#include "InputFixture.h"

#include <functional>

namespace input_test {

std::string ShiftText(ui::TShiftState shift) {
  static const char* const kNames[] = {"ssShift", "ssAlt",    "ssCtrl",  "ssLeft",
                                       "ssRight", "ssMiddle", "ssDouble"};
  // The bracket alone makes the size 1, so a larger size means a name is already there and a comma
  // is due: left and right held give "[ssLeft,ssRight]", an empty set gives "[]".
  std::string text = "[";
  for (int i = 0; i < 7; ++i)
    if (shift.Contains(static_cast<ui::TShiftStateItem>(i)))
      text += (text.size() > 1 ? "," : "") + std::string(kNames[i]);
  return text + "]";
}

std::string ButtonText(ui::TMouseButton button) {
  switch (button) {
    case ui::mbLeft:
      return "mbLeft";
    case ui::mbRight:
      return "mbRight";
    case ui::mbMiddle:
      return "mbMiddle";
  }
  return "?";
}

namespace {

std::string Name(ui::TObject* o) {
  if (o == nullptr) return "nil";
  if (auto* c = dynamic_cast<ui::TComponent*>(o)) return c->Name();
  return std::string(o->ClassName());
}

std::string Xy(int x, int y) {
  return std::to_string(x) + "," + std::to_string(y);
}

}  // namespace

const char* DragStateText(ui::TDragState state) {
  switch (state) {
    case ui::dsDragEnter:
      return "dsDragEnter";
    case ui::dsDragLeave:
      return "dsDragLeave";
    case ui::dsDragMove:
      return "dsDragMove";
  }
  return "?";
}

void LogEvents(ui::TControl& control, std::vector<std::string>& log) {
  using ui::TObject;
  // The handlers keep the address of the vector, so it must outlive them; clearing it leaves that
  // address good.
  auto* l = &log;
  control.OnMouseDown = [l](TObject* s, ui::TMouseButton b, ui::TShiftState sh, int x, int y) {
    l->push_back(Name(s) + " MouseDown " + ButtonText(b) + " " + ShiftText(sh) + " " + Xy(x, y));
  };
  control.OnMouseUp = [l](TObject* s, ui::TMouseButton b, ui::TShiftState sh, int x, int y) {
    l->push_back(Name(s) + " MouseUp " + ButtonText(b) + " " + ShiftText(sh) + " " + Xy(x, y));
  };
  control.OnMouseMove = [l](TObject* s, ui::TShiftState sh, int x, int y) {
    l->push_back(Name(s) + " MouseMove " + ShiftText(sh) + " " + Xy(x, y));
  };
  control.OnClick = [l](TObject* s) { l->push_back(Name(s) + " Click"); };
  control.OnDblClick = [l](TObject* s) { l->push_back(Name(s) + " DblClick"); };
  // The bool that would mark the wheel as handled is left alone, so the parent gets the wheel too.
  control.OnMouseWheel = [l](TObject* s, ui::TShiftState, int delta, ui::TPoint, bool&) {
    l->push_back(Name(s) + " MouseWheel " + std::to_string(delta));
  };
  control.OnEndDrag = [l](TObject* s, TObject* target, int x, int y) {
    l->push_back(Name(s) + " EndDrag " + Name(target) + " " + Xy(x, y));
  };
  control.OnStartDrag = [l](TObject* s, ui::TDragObject*&) {
    l->push_back(Name(s) + " StartDrag");
  };
  control.OnDragDrop = [l](TObject* s, TObject* source, int x, int y) {
    l->push_back(Name(s) + " DragDrop " + Name(source) + " " + Xy(x, y));
  };
}

void InputTest::SetUp() {
  system = std::make_unique<ui::THeadlessSystem>();
  ui::TApplication::SetFormLoader({});
  BuildForm();
}

void InputTest::BuildForm() {
  while (ui::Application().ComponentCount() > 0) delete ui::Application().Components(0);
  log.clear();
  form = nullptr;
  ui::Application().CreateForm(form);
  form->SetName("Form");
  // This is the outer size: a frame of 4 at the sides and bottom and 23 at the top leaves 208 - 8
  // = 200 by 127 - 27 = 100 inside.
  form->SetBounds(100, 80, 208, 127);
  form->SetCaption("Input");
  tiles = new ctl::TTileImage(form);
  tiles->SetName("Tiles");
  tiles->SetParent(form);
  tiles->SetBounds(0, 0, 200, 60);
  graph = new ctl::TVantrel(form);
  graph->SetName("Graph");
  graph->SetParent(form);
  graph->SetBounds(20, 10, 88, 40);
  for (ui::TControl* c : {static_cast<ui::TControl*>(form), static_cast<ui::TControl*>(tiles),
                          static_cast<ui::TControl*>(graph)})
    LogEvents(*c, log);
}

// Goes by the application's list and not by `form`, because a run or a test may have freed the
// form already.
void InputTest::TearDown() {
  while (ui::Application().ComponentCount() > 0) delete ui::Application().Components(0);
  ui::Screen().SetCursor(ui::crDefault);
  system.reset();
}

ui::TPointerMessage InputTest::At(ui::TPointerAction action, int x, int y, ui::TMouseButton button,
                                  ui::TShiftState shift, int clicks) {
  ui::TPointerMessage m;
  m.action = action;
  m.button = button;
  m.x = x;
  m.y = y;
  m.shift = shift;
  m.clicks = clicks;
  // The mark depends on the count alone, so a third press carries ssDouble too; the expected logs
  // show which presses a control really gets as double.
  if (clicks >= 2 && action == ui::paDown) m.shift.Include(ui::ssDouble);
  return m;
}

void InputTest::RunSteps(const std::vector<std::function<void()>>& steps) {
  std::uint64_t t = system->Now();
  // With two steps these run at 1 and 2 ms from now and the application ends at 3 ms. A step that
  // waits in a modal box does not hold up the later ones, which run inside its wait.
  for (const auto& step : steps) system->At(t += kMs, step);
  system->At(t + kMs, [] { ui::Application().Terminate(); });
  ui::Application().Run();
}

void InputTest::Send(const std::vector<ui::TPointerMessage>& messages) {
  for (const ui::TPointerMessage& m : messages) system->Pointer(m);
}

void InputTest::ClickAt(int x, int y, ui::TMouseButton button) {
  // Only the press carries the held button; by the release it is up, so that message has an empty
  // shift state.
  const ui::TShiftStateItem held = button == ui::mbLeft    ? ui::ssLeft
                                   : button == ui::mbRight ? ui::ssRight
                                                           : ui::ssMiddle;
  Send({At(ui::paMove, x, y), At(ui::paDown, x, y, button, {held}), At(ui::paUp, x, y, button)});
}

std::vector<ui::THeadlessSystem::TOpened> InputTest::Opened(ui::TOwnWindowKind kind) const {
  std::vector<ui::THeadlessSystem::TOpened> out;
  for (const auto& w : system->Windows())
    if (w.kind == kind) out.push_back(w);
  return out;
}

int InputTest::OpenWindow(ui::TOwnWindowKind kind) const {
  const auto& windows = system->Windows();
  // Searches from the newest window back, so of several open ones the last opened wins. Testing
  // before the decrement keeps the unsigned index from passing below 0.
  for (std::size_t i = windows.size(); i-- > 0;)
    if (windows[i].kind == kind && !windows[i].closed) return static_cast<int>(i);
  return -1;
}

}  // namespace input_test
