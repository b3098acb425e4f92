// The interactive example's form on the headless system, used as its user would: its
// description reads (and writes back as itself), hints show, the graph menu switches the view
// and the bevel, a press freezes the feed, a click changes the strip's picture, and a graph
// dropped on the strip moves there.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "InteractiveForm.h"
#include "SurfaceAssert.h"
#include "ctl/TileImage.h"
#include "ctl/Vantrel.h"
#include "ui/forms/Application.h"
#include "ui/forms/PopupMenuWindow.h"
#include "ui/forms/Screen.h"
#include "ui/forms/Timer.h"
#include "ui/headless/HeadlessSystem.h"
#include "ui/menus/MenuView.h"
#include "ui/menus/PopupMenu.h"
#include "ui/streaming/FormReader.h"
#include "ui/streaming/FormWriter.h"
#include "ui/streaming/TextForm.h"

namespace {

constexpr std::uint64_t kMs = ui::THeadlessSystem::kMillisecond;

std::string FormText() {
  // Binary mode keeps the line ends as stored, because the text is later compared byte for byte
  // with what the writer produces.
  std::ifstream in(VANTREL_INTERACTIVE_FORM, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ui::TPointerMessage At(ui::TPointerAction action, int x, int y,
                       ui::TMouseButton button = ui::mbLeft) {
  ui::TPointerMessage m;
  m.action = action;
  m.button = button;
  m.x = x;
  m.y = y;
  // Together with the line that clears moves, this leaves only a press with a button in its shift
  // state. A test that drags must set ssLeft on the move itself.
  if (action == ui::paDown || action == ui::paMove)
    m.shift = button == ui::mbLeft ? ui::TShiftState{ui::ssLeft} : ui::TShiftState{ui::ssRight};
  if (action == ui::paMove) m.shift = {};
  return m;
}

class InteractiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The headless system comes first, since the application runs on it. The classes and the
    // description must be in place before CreateForm builds the form from them and fills in
    // `form`.
    system = std::make_unique<ui::THeadlessSystem>();
    RegisterInteractiveClasses();
    UseInteractiveForm(FormText());
    ui::Application().CreateForm(form);
  }
  void TearDown() override {
    while (ui::Application().ComponentCount() > 0) delete ui::Application().Components(0);
    // The system goes last, after the components that use it. Deleting a component takes it out of
    // the application's list, so the loop above can keep removing index 0.
    system.reset();
  }
  // Runs `steps` 1 ms apart, the feed frozen so that every run shows the same samples.
  void Run(const std::vector<std::function<void()>>& steps) {
    form->Timer1->SetEnabled(false);
    std::uint64_t t = 0;
    // Three steps run at 1, 2 and 3 ms and Terminate follows at 4 ms, which lets Run return.
    for (const auto& step : steps) system->At(t += kMs, step);
    system->At(t + kMs, [] { ui::Application().Terminate(); });
    ui::Application().Run();
  }
  void Click(int x, int y, ui::TMouseButton button = ui::mbLeft) {
    // The move puts the pointer over the target before the press, as a real mouse would.
    system->Pointer(At(ui::paMove, x, y));
    system->Pointer(At(ui::paDown, x, y, button));
    system->Pointer(At(ui::paUp, x, y, button));
  }
  // Chooses row `row` of the open menu level `level` with the pointer.
  void ClickMenu(int level, int row) {
    // Closed windows stay in the system's list, so open menus are picked out by their flags. What
    // is collected is the index in the full list, which Pointer takes to address a window.
    std::vector<int> open;
    for (std::size_t i = 0; i < system->Windows().size(); ++i)
      if (system->Windows()[i].kind == ui::owMenu && !system->Windows()[i].closed)
        open.push_back(static_cast<int>(i));
    // A failure returns from this helper only; the calling step continues.
    ASSERT_LT(static_cast<std::size_t>(level), open.size());
    const ui::TMenuItem& parent =
        level == 0 ? *form->GraphMenu->Items() : *form->GraphMenu->Items()->Items(3);
    // A view built from the same items and menu font yields the rows' positions, so the click hits
    // the middle of a row whatever the font's height.
    const ui::TMenuView view(parent, ui::Screen().MenuFont());
    const auto& r = view.Rows()[static_cast<std::size_t>(row)];
    const int y = r.top + r.height / 2;
    const int w = open[static_cast<std::size_t>(level)];
    system->Pointer(At(ui::paMove, 10, y), w);
    system->Pointer(At(ui::paDown, 10, y), w);
    system->Pointer(At(ui::paUp, 10, y), w);
  }

  std::unique_ptr<ui::THeadlessSystem> system;
  TInteractiveForm* form = nullptr;
};

TEST_F(InteractiveTest, TheDescriptionReadsAndWritesBackAsItself) {
  // DoCreate is not called on this second form, so the text written back holds what was read and
  // nothing a creation handler might add.
  TInteractiveForm loaded(nullptr);
  ui::LoadForm(loaded, ui::ReadTextForm(FormText()));
  EXPECT_EQ(ui::WriteTextForm(ui::SaveFormTree(loaded)), FormText());
  EXPECT_EQ(form->Vantrel1->PopupMenu(), form->GraphMenu);
  EXPECT_EQ(form->Vantrel2->PopupMenu(), form->GraphMenu);
  EXPECT_TRUE(form->Vantrel3->ShowHint()) << "from the form";
  EXPECT_EQ(form->TileImage1->Picture()->Width(), 32) << "FormCreate gave the strip a picture";
}

TEST_F(InteractiveTest, TheGraphMenuSwitchesTheViewAndTheBevelOfTheGraphItOpenedOn) {
  std::vector<bool> checked;
  Run({[&] { Click(20, 30, ui::mbRight); },  // Vantrel1: its menu opens
       [&] {
         // Read while the menu is open and before a row is chosen; the comparison follows once the
         // loop has ended.
         checked = {form->ViewBars->Checked(), form->ViewLabels->Checked(),
                    form->BevelRaised->Checked()};
         ClickMenu(0, 1);  // View as labels
       },
       [&] { Click(20, 30, ui::mbRight); },
       [&] {
         system->Pointer(At(ui::paMove, 10, 1000));  // nowhere near: nothing selected
         system->Type('V');                          // Bevel, by its accelerator
       },
       [&] { system->Type('N'); },  // None
       [&] {
         EXPECT_EQ(form->Vantrel1->ViewStyle(), ctl::vsLabels);
         EXPECT_EQ(form->Vantrel1->Bevel(), ui::bvNone);
         EXPECT_EQ(form->Vantrel2->ViewStyle(), ctl::vsLabels) << "the other graph stays";
         EXPECT_EQ(form->Vantrel2->Bevel(), ui::bvNone);
         Click(240, 40, ui::mbRight);  // Vantrel2
       },
       [&] { ClickMenu(0, 0); }});  // View as bars
  EXPECT_EQ(checked, (std::vector<bool>{true, false, true})) << "OnPopup checked the state";
}

TEST_F(InteractiveTest, APressFreezesTheFeedAClickChangesThePictureADropMovesAGraph) {
  std::vector<std::string> seen;
  auto note = [&] {
    seen.push_back(std::string(form->Frozen() ? "frozen" : "running") + " picture " +
                   std::to_string(form->PictureIndex()) + " Vantrel2 at " +
                   std::to_string(form->Vantrel2->Left()) + "," +
                   std::to_string(form->Vantrel2->Top()));
  };
  // The whole sequence is one scheduled step, so each event must have taken effect by the time the
  // following note() reads the form.
  system->At(1 * kMs, [&] {
    note();
    Click(190, 170);  // Vantrel3
    note();
    Click(190, 170);
    note();
    Click(380, 100);  // the strip
    Click(20, 30);    // Vantrel1, which lies on the strip: not the strip's click
    note();
    // Vantrel2 (232, 32) pressed at its (10, 10), dragged and dropped at (100, 70) of the
    // strip: it lands with that point under the pointer.
    system->Pointer(At(ui::paDown, 242, 42));
    // At() clears the shift state of a move, so the held left button is put back by hand to make
    // this a drag.
    ui::TPointerMessage m = At(ui::paMove, 250, 45);
    m.shift = {ui::ssLeft};
    system->Pointer(m);
    // The graph was gripped at its (10, 10), so a drop at (100, 70) puts its corner at (90, 60).
    m.x = 100;
    m.y = 70;
    system->Pointer(m);
    system->Pointer(At(ui::paUp, 100, 70));
    note();
    // Dropped beyond the strip's bottom edge, it stays on the strip.
    system->Pointer(At(ui::paDown, 95, 65));
    // Gripped at (5, 5) this time. The drop would put the corner at (115, 113); the left edge
    // becomes 115, but the top is held at 64.
    m.x = 120;
    m.y = 118;
    system->Pointer(m);
    system->Pointer(At(ui::paUp, 120, 118));
    note();
    ui::Application().Terminate();
  });
  ui::Application().Run();
  EXPECT_EQ(seen,
            (std::vector<std::string>{
                "running picture 0 Vantrel2 at 232,32", "frozen picture 0 Vantrel2 at 232,32",
                "running picture 0 Vantrel2 at 232,32", "running picture 1 Vantrel2 at 232,32",
                "running picture 1 Vantrel2 at 90,60", "running picture 1 Vantrel2 at 115,64"}));
}

TEST_F(InteractiveTest, TheCaptionIsTheDescriptionsAndAFreezeMarksIt) {
  std::string text = FormText();
  const std::string line = "Caption = 'Vantrel & TileImage Interactive Example'";
  // Without the line, replace() would be given npos and throw, so the test stops here first.
  ASSERT_NE(text.find(line), std::string::npos);
  text.replace(text.find(line), line.size(), "Caption = 'My graphs'");
  TInteractiveForm edited(nullptr);
  ui::LoadForm(edited, ui::ReadTextForm(text));
  // Creation runs after loading, when the edited caption is already in place.
  edited.DoCreate();
  std::vector<std::string> captions{edited.Caption()};
  for (int press = 0; press < 2; ++press) {
    // The handler is called directly, with no window involved. The first press adds the mark and
    // the second takes it off again, leaving the caption as it was read.
    edited.Vantrel3MouseDown(edited.Vantrel3, ui::mbLeft, {}, 0, 0);
    captions.push_back(edited.Caption());
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"My graphs", "My graphs (frozen)", "My graphs"}));
}

TEST_F(InteractiveTest, HintsShowOverTheGraphs) {
  // The pointer rests on Vantrel1 from 1 to 600 ms and on Vantrel3 from 600 to 1200 ms, so each
  // hint has about 600 ms to appear.
  system->At(1 * kMs, [&] { system->Pointer(At(ui::paMove, 20, 30)); });
  system->At(600 * kMs, [&] { system->Pointer(At(ui::paMove, 190, 170)); });
  system->At(1200 * kMs, [&] {
    surface_test::SaveSurface(system->MainWindow().pixels, "window");
    ui::Application().Terminate();
  });
  form->Timer1->SetEnabled(false);
  ui::Application().Run();
  std::vector<std::string> hints;
  // Hint windows are collected whether closed or not, so the first graph's hint still counts after
  // the pointer has moved on.
  for (const auto& w : system->Windows())
    if (w.kind == ui::owHint) hints.push_back(w.caption);
  EXPECT_EQ(hints, (std::vector<std::string>{"Sine wave", "Random positions"}));
}

}  // namespace
