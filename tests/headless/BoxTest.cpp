// Message boxes drawn by our canvas: the keys and clicks that choose a button, and errors that
// repeat while the error box is open counted instead of piling up boxes (exactly, on the virtual
// clock). The box as a window on every window system is the contract's (tests/window).
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "SurfaceAssert.h"
#include "rtl/Exceptions.h"
#include "ui/forms/Dialogs.h"
#include "ui/forms/MessageBoxWindow.h"
#include "ui/graphics/Color.h"

namespace headless_test {
namespace {

using ui::TMessageBoxWindow;

// Builds only the key-down half of a stroke; the cases below expect the box to act on that alone,
// with no key-up.
ui::TKeyMessage Down(std::uint16_t key, ui::TShiftState shift = {}) {
  return ui::TKeyMessage{ui::kaDown, key, shift, {}};
}

TEST(MessageBoxWindowTest, KeysChooseTheButtons) {
  using B = ui::TMsgDlgButtons;
  struct Case {
    const char* name;
    B buttons;
    std::vector<ui::TKeyMessage> keys;
    int result;
  };
  // Return and Space press the focused button, and the focus starts on the first one. With two
  // buttons Shift+Tab goes from index 0 round to index 1, so it ends on Cancel just as Tab does;
  // with three, Left goes from 0 round to 2, Ignore.
  const std::vector<Case> cases = {
      {"OK by Return", B{ui::mbOK}, {Down(ui::VK_RETURN)}, ui::mrOk},
      {"OK by Escape", B{ui::mbOK}, {Down(ui::VK_ESCAPE)}, ui::mrOk},
      {"Yes is the default", B{ui::mbYes, ui::mbNo}, {Down(ui::VK_SPACE)}, ui::mrYes},
      {"No cancels", B{ui::mbYes, ui::mbNo}, {Down(ui::VK_ESCAPE)}, ui::mrNo},
      {"Cancel cancels", B{ui::mbOK, ui::mbCancel}, {Down(ui::VK_ESCAPE)}, ui::mrCancel},
      {"Tab moves on",
       B{ui::mbOK, ui::mbCancel},
       {Down(ui::VK_TAB), Down(ui::VK_RETURN)},
       ui::mrCancel},
      {"Shift+Tab moves back",
       B{ui::mbOK, ui::mbCancel},
       {Down(ui::VK_TAB, {ui::ssShift}), Down(ui::VK_RETURN)},
       ui::mrCancel},
      {"arrows wrap",
       B{ui::mbAbort, ui::mbRetry, ui::mbIgnore},
       {Down(ui::VK_LEFT), Down(ui::VK_RETURN)},
       ui::mrIgnore},
      {"an accelerator", B{ui::mbAbort, ui::mbRetry, ui::mbIgnore}, {Down('R')}, ui::mrRetry},
      {"Help does not close", B{ui::mbOK, ui::mbHelp}, {Down('H'), Down(ui::VK_RETURN)}, ui::mrOk},
      {"no buttons get OK", B{}, {Down(ui::VK_RETURN)}, ui::mrOk},
  };
  // A new box for each case, so that neither focus nor result carries over. The keys go straight
  // to the box, which needs no running loop here.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMessageBoxWindow box(ui::TMessageBox{"Text", "", ui::mtError, c.buttons, 0});
    // In the Help case the box must still take keys after H, since the result comes from the
    // Return that follows.
    for (const ui::TKeyMessage& k : c.keys) box.OwnWindowKey(k);
    EXPECT_TRUE(box.Done());
    EXPECT_EQ(box.Result(), c.result);
  }
}

TEST(MessageBoxWindowTest, AClickIsAPressAndAReleaseOnTheSameButton) {
  TMessageBoxWindow box(ui::TMessageBox{"Text", "", ui::mtConfirmation, {ui::mbYes, ui::mbNo}, 0});
  ASSERT_EQ(box.Buttons().size(), 2u);
  const ui::TRect yes = box.Buttons()[0].bounds, no = box.Buttons()[1].bounds;
  // The point lies 2 pixels inside the button's top left corner, and the left button is meant
  // unless another is named.
  auto at = [](ui::TPointerAction action, const ui::TRect& r, ui::TMouseButton b = ui::mbLeft) {
    return ui::TPointerMessage{action, b, r.Left + 2, r.Top + 2, {}, 1, 0};
  };
  box.OwnWindowPointer(at(ui::paDown, yes));
  box.OwnWindowPointer(at(ui::paUp, no));  // slid off: nothing
  EXPECT_FALSE(box.Done());
  // A full press and release on one button, but with the right mouse button, chooses nothing.
  box.OwnWindowPointer(at(ui::paDown, no, ui::mbRight));
  box.OwnWindowPointer(at(ui::paUp, no, ui::mbRight));
  EXPECT_FALSE(box.Done());
  // The press alone moves the focus to index 1; the choice waits for the release.
  box.OwnWindowPointer(at(ui::paDown, no));
  EXPECT_EQ(box.Focused(), 1);
  box.OwnWindowPointer(at(ui::paUp, no));
  EXPECT_TRUE(box.Done());
  EXPECT_EQ(box.Result(), ui::mrNo);

  // A close request gives mrCancel even though OK is the only button, unlike Escape, which gives
  // mrOk for such a box in the test above.
  TMessageBoxWindow closed(ui::TMessageBox{"Text", "", ui::mtError, {ui::mbOK}, 0});
  closed.OwnWindowCloseRequest();
  EXPECT_TRUE(closed.Done());
  EXPECT_EQ(closed.Result(), ui::mrCancel);
}

TEST(MessageBoxWindowTest, LongTextIsWrappedBetweenWordsAndLineFeedsAreKept) {
  std::string text;
  // 80 words of 5 characters make 400, too long for one line, and leave a space just before the
  // line feed.
  for (int i = 0; i < 80; ++i) text += "word ";
  text += "\nlast";
  TMessageBoxWindow box(ui::TMessageBox{text, "", ui::mtError, {ui::mbOK}, 0});
  ASSERT_GE(box.Lines().size(), 3u);
  EXPECT_EQ(box.Lines().back(), "last");
  // Half the screen's width for the text, and the margins.
  EXPECT_LE(box.Width(), 1024 / 2 + 24);
  // The last line was checked above. Writing i + 1 < size keeps the unsigned arithmetic from
  // wrapping if there were no lines.
  for (std::size_t i = 0; i + 1 < box.Lines().size(); ++i) {
    EXPECT_FALSE(box.Lines()[i].empty());
    EXPECT_NE(box.Lines()[i].back(), ' ');
  }
}

TEST_F(HeadlessTest, ErrorsThatComeWhileTheErrorBoxIsOpenAreCountedAndShownWhenItCloses) {
  ui::Application().SetTitle("Box test");
  auto* form = CreatePlainForm();
  std::vector<std::string> texts;
  // The hook notes each text and then shows the real box, so the run behaves as it would without
  // the hook.
  ui::SetMessageBoxHook([&](const ui::TMessageBox& box) {
    texts.push_back(box.text);
    return TMessageBoxWindow::Show(*system, box);
  });
  int ticks = 0;
  // Every tick marks a corner for repainting, then fails.
  AddTimer(form, 10, [&](ui::TObject*) {
    ++ticks;
    // Invalidated before the throw, as nothing after it in the handler would run.
    form->InvalidateRect(ui::TRect{0, 0, 4, 4});
    throw rtl::EInvalidOperation("Sensor lost");
  });
  ui::TSurface box_pixels;
  // The newest window is the open box; its pixels are taken before Return closes it.
  system->At(1000 * kMs, [&] {
    box_pixels = system->Windows().back().pixels;
    system->Type(ui::VK_RETURN);
  });
  system->At(1500 * kMs, [&] { system->Type(ui::VK_RETURN); });
  system->At(1600 * kMs, [&] { system->RequestClose(); });
  ui::Application().Run();

  EXPECT_EQ(ticks, 160);
  // The 160 ticks add up as 1 + 99 + 50 + 10: the error at 10 ms opens the first box, those at 20
  // to 1000 are counted under it, 1010 to 1500 under the second and 1510 to 1600 under the third.
  // A step runs after the tick of its time, so the ticks at 1000, 1500 and 1600 still count for
  // the box about to close.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "Sensor lost.");
  EXPECT_EQ(texts[1],
            "99 more errors came while the error box was open; the last:\n\nSensor lost.");
  EXPECT_EQ(texts[2],
            "50 more errors came while the error box was open; the last:\n\nSensor lost.");
  EXPECT_EQ(texts[3],
            "10 more errors came while the error box was open; the last:\n\nSensor lost.");
  const auto& windows = system->Windows();
  ASSERT_EQ(windows.size(), 4u);
  EXPECT_EQ(windows[0].kind, ui::owBox);
  EXPECT_EQ(windows[0].caption, "Box test");
  EXPECT_EQ(windows[0].opened, 10 * kMs);
  EXPECT_EQ(windows[0].closed, 1000 * kMs);
  EXPECT_EQ(windows[1].closed, 1500 * kMs);
  // The loop that ended took the last box with it.
  EXPECT_EQ(windows[3].closed, 1600 * kMs);
  // The main window went on repainting under the box.
  int presents_under_the_box = 0;
  for (const auto& p : system->Presents())
    if (p.time > 10 * kMs && p.time < 1000 * kMs) ++presents_under_the_box;
  // One present for each tick from 20 to 990 ms; the strict bounds leave out 10 and 1000, when a
  // box opens or closes.
  EXPECT_EQ(presents_under_the_box, 98);

  surface_test::SaveSurface(box_pixels, "box");
  ASSERT_GT(box_pixels.Width(), 0);
  EXPECT_EQ(box_pixels.Pixel(0, 0), ui::ColorToPixel(ui::clBtnFace));
  // The hook's lambda refers to the local texts, so it must not stay set after the test.
  ui::SetMessageBoxHook({});
}

}  // namespace
}  // namespace headless_test
