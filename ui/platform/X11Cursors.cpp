#include "X11Cursors.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/cursorfont.h>

namespace ui {
namespace {

struct TEntry {
  TCursor cursor;
  TCursorShape shape;
};

// The theme's names are the desktop's standard ones (with the older names some themes still
// use); the cursor font has no drag shape nor a "not allowed" one: its move and circle stand in.
constexpr TEntry kShapes[] = {
    {crArrow, {{"default", "left_ptr", nullptr}, XC_left_ptr}},
    {crCross, {{"crosshair", nullptr, nullptr}, XC_crosshair}},
    {crIBeam, {{"text", "xterm", nullptr}, XC_xterm}},
    {crSize, {{"all-scroll", "fleur", nullptr}, XC_fleur}},
    {crSizeAll, {{"all-scroll", "fleur", nullptr}, XC_fleur}},
    {crSizeNESW, {{"nesw-resize", "fd_double_arrow", nullptr}, XC_top_right_corner}},
    {crSizeNS, {{"ns-resize", "sb_v_double_arrow", nullptr}, XC_sb_v_double_arrow}},
    {crSizeNWSE, {{"nwse-resize", "bd_double_arrow", nullptr}, XC_top_left_corner}},
    {crSizeWE, {{"ew-resize", "sb_h_double_arrow", nullptr}, XC_sb_h_double_arrow}},
    {crUpArrow, {{"sb_up_arrow", nullptr, nullptr}, XC_sb_up_arrow}},
    {crHourGlass, {{"wait", "watch", nullptr}, XC_watch}},
    {crSQLWait, {{"wait", "watch", nullptr}, XC_watch}},
    {crDrag, {{"dnd-move", "move", nullptr}, XC_fleur}},
    {crMultiDrag, {{"dnd-move", "move", nullptr}, XC_fleur}},
    {crNoDrop, {{"no-drop", "dnd-no-drop", "not-allowed"}, XC_circle}},
    {crNo, {{"not-allowed", "crossed_circle", nullptr}, XC_circle}},
    {crHSplit, {{"col-resize", "sb_h_double_arrow", nullptr}, XC_sb_h_double_arrow}},
    {crVSplit, {{"row-resize", "sb_v_double_arrow", nullptr}, XC_sb_v_double_arrow}},
    {crAppStart, {{"progress", "left_ptr_watch", nullptr}, XC_watch}},
    {crHelp, {{"help", "question_arrow", nullptr}, XC_question_arrow}},
    {crHandPoint, {{"pointer", "hand2", nullptr}, XC_hand2}},
};

}  // namespace

const TCursorShape& ThemeCursor(TCursor cursor) {
  for (const TEntry& e : kShapes)
    if (e.cursor == cursor) return e.shape;
  return kShapes[0].shape;
}

TX11Cursors::~TX11Cursors() {
  for (const auto& [cursor, made] : made_) XFreeCursor(display_, made);
}

unsigned long TX11Cursors::Make(TCursor cursor) {
  if (cursor == crNone) {
    // A cursor of no pixels: a one-pixel bitmap whose mask shows nothing.
    const char bits = 0;
    const Pixmap empty = XCreateBitmapFromData(display_, DefaultRootWindow(display_), &bits, 1, 1);
    XColor black{};
    const Cursor none = XCreatePixmapCursor(display_, empty, empty, &black, &black, 0, 0);
    XFreePixmap(display_, empty);
    return none;
  }
  const TCursorShape& shape = ThemeCursor(cursor);
  for (const char* name : shape.names) {
    if (name == nullptr) break;
    if (const Cursor themed = XcursorLibraryLoadCursor(display_, name); themed != 0) return themed;
  }
  return XCreateFontCursor(display_, shape.font_glyph);
}

void TX11Cursors::Define(unsigned long window, TCursor cursor) {
  auto it = made_.find(cursor);
  if (it == made_.end()) it = made_.emplace(cursor, Make(cursor)).first;
  XDefineCursor(display_, window, it->second);
}

}  // namespace ui
