// The pointer's shapes on X11: each cursor of the class library names a standard shape of the
// desktop's cursor theme and of the X cursor font, and on the server the drag's shapes are
// neither the arrow nor the cursor font's skull.
#include <gtest/gtest.h>
// After gtest: X11's macros (None, Bool) would break it.
#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "PrivateX.h"
#include "XWindow.h"
#include "ui/controls/Cursors.h"
#include "ui/platform/X11Cursors.h"

namespace platform_test {
namespace {

TEST(CursorShapeTest, EachCursorHasTheStandardShapeOfItsKind) {
  struct Case {
    ui::TCursor cursor;
    const char* theme;  // the first name looked for in the theme
    unsigned glyph;     // of the cursor font, where the theme has none
  };
  const std::vector<Case> cases = {
      {ui::crArrow, "default", XC_left_ptr},
      {ui::crCross, "crosshair", XC_crosshair},
      {ui::crIBeam, "text", XC_xterm},
      {ui::crSize, "all-scroll", XC_fleur},
      {ui::crSizeAll, "all-scroll", XC_fleur},
      {ui::crSizeNESW, "nesw-resize", XC_top_right_corner},
      {ui::crSizeNS, "ns-resize", XC_sb_v_double_arrow},
      {ui::crSizeNWSE, "nwse-resize", XC_top_left_corner},
      {ui::crSizeWE, "ew-resize", XC_sb_h_double_arrow},
      {ui::crUpArrow, "sb_up_arrow", XC_sb_up_arrow},
      {ui::crHourGlass, "wait", XC_watch},
      {ui::crSQLWait, "wait", XC_watch},
      {ui::crDrag, "dnd-move", XC_fleur},
      {ui::crMultiDrag, "dnd-move", XC_fleur},
      {ui::crNoDrop, "no-drop", XC_circle},
      {ui::crNo, "not-allowed", XC_circle},
      {ui::crHSplit, "col-resize", XC_sb_h_double_arrow},
      {ui::crVSplit, "row-resize", XC_sb_v_double_arrow},
      {ui::crAppStart, "progress", XC_watch},
      {ui::crHelp, "help", XC_question_arrow},
      {ui::crHandPoint, "pointer", XC_hand2},
      // The default, and cursors the class library does not name, are the arrow.
      {ui::crDefault, "default", XC_left_ptr},
      {7, "default", XC_left_ptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    const ui::TCursorShape& shape = ui::ThemeCursor(c.cursor);
    ASSERT_NE(shape.names[0], nullptr);
    EXPECT_STREQ(shape.names[0], c.theme);
    EXPECT_EQ(shape.font_glyph, c.glyph);
    EXPECT_NE(shape.font_glyph, static_cast<unsigned>(XC_pirate));
    for (const char* name : shape.names) {
      if (name != nullptr) {
        EXPECT_STRNE(name, "pirate");
      }
    }
  }
  // "Not allowed" is what a refused drop shows where the theme has no drop shape of its own.
  const auto& no_drop = ui::ThemeCursor(ui::crNoDrop).names;
  EXPECT_NE(std::find_if(
                no_drop.begin(), no_drop.end(),
                [](const char* n) { return n != nullptr && std::strcmp(n, "not-allowed") == 0; }),
            no_drop.end());
}

// The image of the cursor the server shows now (its size first).
std::vector<unsigned long> ShownCursor(::Display* d) {
  XSync(d, False);
  XFixesCursorImage* image = XFixesGetCursorImage(d);
  std::vector<unsigned long> pixels;
  if (image != nullptr) {
    pixels.push_back(static_cast<unsigned long>(image->width) << 16 | image->height);
    pixels.insert(pixels.end(), image->pixels, image->pixels + image->width * image->height);
    XFree(image);
  }
  return pixels;
}

TEST(CursorShapeTest, OnTheServerTheDragShowsNeitherTheArrowNorTheSkull) {
  ASSERT_TRUE(StartPrivateX());
  TXConnection user(PrivateDisplay());
  ASSERT_TRUE(user.Open());
  ::Display* d = user;
  // A window under the pointer, whose cursor the server shows.
  const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 200, 0, 0, 0);
  XMapRaised(d, w);
  XWarpPointer(d, None, w, 0, 0, 0, 0, 100, 100);
  XSync(d, False);
  TXWatch watch(d);
  ASSERT_TRUE(watch.Until([&] { return XWindow{d, w}.Viewable(); }));

  ui::TX11Cursors cursors(d);
  auto shown = [&](ui::TCursor cursor) {
    cursors.Define(w, cursor);
    return ShownCursor(d);
  };
  const auto arrow = shown(ui::crArrow);
  const auto drag = shown(ui::crDrag);
  const auto no_drop = shown(ui::crNoDrop);
  ASSERT_FALSE(arrow.empty());
  EXPECT_NE(drag, arrow);
  EXPECT_NE(no_drop, arrow);
  EXPECT_NE(no_drop, drag);
  const ::Cursor skull = XCreateFontCursor(d, XC_pirate);
  XDefineCursor(d, w, skull);
  EXPECT_NE(no_drop, ShownCursor(d));
  XFreeCursor(d, skull);
  XDestroyWindow(d, w);
}

}  // namespace
}  // namespace platform_test
