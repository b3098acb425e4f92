// The interactive example on the real window under the private X server, driven by xdotool as a
// user would drive it: a right click over a graph opens the popup menu window, the item chosen
// with the pointer changes the graph's view (the window then shows what the headless system
// shows for that view), and the program itself freezes its feed on a press and ends when its
// window is closed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "InteractiveForm.h"
#include "PrivateX.h"
#include "SurfaceAssert.h"
#include "WindowFixture.h"
#include "ctl/Vantrel.h"
#include "ui/forms/Screen.h"
#include "ui/headless/HeadlessSystem.h"
#include "ui/menus/MenuView.h"
#include "ui/menus/PopupMenu.h"
#include "ui/streaming/FormReader.h"
#include "ui/streaming/TextForm.h"

namespace platform_test {
namespace {

constexpr char kCaption[] = "Vantrel & TileImage Interactive Example";

std::string FormText() {
  std::ifstream in(VANTREL_INTERACTIVE_FORM, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs xdotool (the Debian package xdotool) with `arguments` on the private server; true when
// it succeeded.
bool XDoTool(const std::string& arguments) {
  std::vector<std::string> argv{"xdotool"};
  std::size_t start = 0;
  while (start < arguments.size()) {
    const std::size_t end = std::min(arguments.find(' ', start), arguments.size());
    argv.push_back(arguments.substr(start, end - start));
    start = end + 1;
  }
  TChild xdotool(argv);
  const int status = xdotool.Wait();
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The centre of row `row` of the example's graph menu, in the menu window's coordinates.
ui::TPoint MenuRow(const ui::TMenuItem& items, int row) {
  const ui::TMenuView view(items, ui::Screen().MenuFont());
  const ui::TMenuView::TRow& r = view.Rows()[static_cast<std::size_t>(row)];
  return ui::TPoint{view.Width() / 2, r.top + r.height / 2};
}

// The example's window after its first graph was switched to the labels view, feed stopped, as
// the headless system shows it.
ui::TSurface HeadlessLabelsView() {
  ui::THeadlessSystem system;
  RegisterInteractiveClasses();
  UseInteractiveForm(FormText());
  TInteractiveForm* form = nullptr;
  ui::Application().CreateForm(form);
  form->Timer1->SetEnabled(false);
  system.At(1, [form] { form->Vantrel1->SetViewStyle(ctl::vsLabels); });
  system.At(2, [] { ui::Application().Terminate(); });
  ui::Application().Run();
  return system.MainWindow().pixels;
}

class InteractiveWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    expected = HeadlessLabelsView();
    WindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(XDoTool("version")) << "xdotool is not installed: these tests need it (the "
                                       "Debian package xdotool, which scripts/common.sh lists)";
    RegisterInteractiveClasses();
    UseInteractiveForm(FormText());
    ui::Application().CreateForm(form);
    ASSERT_NE(form, nullptr);
    form->Timer1->SetEnabled(false);  // the same samples as the headless run
    user = XOpenDisplay(PrivateDisplay().c_str());
    ASSERT_NE(user, nullptr);
  }
  void TearDown() override {
    if (user != nullptr) XCloseDisplay(user);
    WindowTest::TearDown();
  }

  ui::TSurface expected;
  TInteractiveForm* form = nullptr;
  ::Display* user = nullptr;  // the test's own connection, as another client sees the screen
};

TEST_F(InteractiveWindowTest, ARightClickOpensTheMenuWindowAndTheItemChosenSwitchesTheView) {
  enum class TStage { kClick, kMenu, kClosed, kShown } stage = TStage::kClick;
  XWindow menu_window;
  ui::TSurface shown;
  int waited = 0;
  RunSteps([&](int) {
    const XWindow main = MainWindow();
    switch (stage) {
      case TStage::kClick:
        if (!main.Viewable()) return true;
        // Over Vantrel1, then the right button.
        EXPECT_TRUE(XDoTool("mousemove --window " + std::to_string(main.window) + " 20 30"));
        EXPECT_TRUE(XDoTool("click 3"));
        stage = TStage::kMenu;
        return true;
      case TStage::kMenu: {
        menu_window = FindWindow(user, "GraphMenu");
        if (menu_window.window == 0 || !menu_window.Viewable()) return ++waited < 200;
        // The menu lies at the pointer: its top left corner where the right click was.
        int mx = 0, my = 0, fx = 0, fy = 0;
        menu_window.Origin(mx, my);
        main.Origin(fx, fy);
        EXPECT_EQ(mx, fx + 20);
        EXPECT_EQ(my, fy + 30);
        const ui::TPoint labels = MenuRow(*form->GraphMenu->Items(), 1);
        EXPECT_TRUE(XDoTool("mousemove --window " + std::to_string(menu_window.window) + " " +
                            std::to_string(labels.X) + " " + std::to_string(labels.Y)));
        EXPECT_TRUE(XDoTool("click 1"));
        // Off the window, so that no hint comes over what is compared.
        EXPECT_TRUE(XDoTool("mousemove 1000 700"));
        stage = TStage::kClosed;
        waited = 0;
        return true;
      }
      case TStage::kClosed:
        if (FindWindow(user, "GraphMenu").window != 0) return ++waited < 200;
        if (form->Vantrel1->ViewStyle() != ctl::vsLabels) return ++waited < 200;
        stage = TStage::kShown;
        return true;
      case TStage::kShown:
        if (!Shown()) return ++waited < 200;
        shown = main.Pixels();
        return false;
    }
    return false;
  });
  ASSERT_EQ(stage, TStage::kShown) << "the menu did not open, or its item was not chosen";
  surface_test::SaveSurface(shown, "window");
  EXPECT_TRUE(surface_test::SameSurface(shown, expected));
}

TEST(InteractiveProgramTest, APressFreezesTheFeedTheMenuSwitchesTheViewAndClosingEndsIt) {
  ASSERT_TRUE(StartPrivateX());
  TXConnection user(PrivateDisplay());
  ASSERT_TRUE(user.Open());
  TXWatch watch(user);
  TChild program({VANTREL_INTERACTIVE_PROGRAM}, {{"WAYLAND_DISPLAY", ""}});
  XWindow window;
  ASSERT_TRUE(watch.Until([&] {
    window = FindWindow(user, kCaption);
    return window.window != 0 && window.Viewable();
  })) << "no window appeared; the program said: "
      << program.Err();
  watch.Follow(window.window);
  const std::string id = std::to_string(window.window);
  // A press on Vantrel3 (at 152, 144) freezes the feed, as the caption says. The caption goes
  // out after the last drawing of the feed.
  EXPECT_TRUE(XDoTool("mousemove --window " + id + " 190 170 click 1"));
  ASSERT_TRUE(watch.Until([&] { return window.Name() == std::string(kCaption) + " (frozen)"; }))
      << "the press did not freeze the feed: " << window.Name();
  const ui::TSurface before = window.Pixels();
  // The graph's menu, and "View as labels".
  EXPECT_TRUE(XDoTool("mousemove --window " + id + " 20 30 click 3"));
  XWindow menu;
  ASSERT_TRUE(watch.Until([&] {
    menu = FindWindow(user, "GraphMenu");
    return menu.window != 0 && menu.Viewable();
  })) << "no menu window appeared; the program said: "
      << program.Err();
  // The second row, View as labels, where the menu's view puts it.
  RegisterInteractiveClasses();
  TInteractiveForm described(nullptr);
  ui::LoadForm(described, ui::ReadTextForm(FormText()));
  const ui::TPoint labels = MenuRow(*described.GraphMenu->Items(), 1);
  EXPECT_TRUE(XDoTool("mousemove --window " + std::to_string(menu.window) + " " +
                      std::to_string(labels.X) + " " + std::to_string(labels.Y) + " click 1"));
  ASSERT_TRUE(watch.Until([&] { return FindWindow(user, "GraphMenu").window == 0; }))
      << "the menu did not close";
  EXPECT_TRUE(XDoTool("mousemove 1000 700"));
  // Vantrel1 (8, 24, 169 x 65) now shows text: its pixels changed, and nothing else did.
  ui::TSurface after;
  EXPECT_TRUE(watch.Until([&] {
    after = window.Pixels();
    for (int y = 24; y < 89; ++y)
      for (int x = 8; x < 177; ++x)
        if (after.Pixel(x, y) != before.Pixel(x, y)) return true;
    return false;
  })) << "the graph did not change";
  for (int y = 0; y < after.Height(); ++y)
    for (int x = 0; x < after.Width(); ++x) {
      if (x >= 8 && x < 177 && y >= 24 && y < 89) continue;
      ASSERT_EQ(after.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
    }
  window.RequestClose();
  const int status = program.Wait();
  ExpectEndedCleanly(status, program);
}

// A form description that cannot be read ends the program at once with one line naming it,
// before any window: a device given by mistake is refused at once, neither waited on nor read
// until memory runs out.
TEST(InteractiveProgramTest, AFormThatCannotBeReadIsRefusedInOneLine) {
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"/dev/zero", "vantrel-interactive: Cannot read '/dev/zero': not a regular file\n"},
      {"/", "vantrel-interactive: Cannot read '/': Is a directory\n"},
      {"/no/such/form.txt",
       "vantrel-interactive: Cannot open the form description (tried /no/such/form.txt)\n"},
  };
  for (const auto& c : cases) {
    TChild program({VANTREL_INTERACTIVE_PROGRAM, c.path},
                   {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    const int status = program.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << c.path;
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.path;
    EXPECT_EQ(program.Err(), c.message);
  }
}

}  // namespace
}  // namespace platform_test
