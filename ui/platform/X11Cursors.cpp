/*
 * Turns a cursor number into an X cursor and sets it on a window. Define looks in a per-display
 * cache first and on a miss has Make build the cursor, which takes its theme names and fallback
 * glyph from ThemeCursor. The cached cursors are freed through the same display, so it must still
 * be open at destruction.
 */
#include "X11Cursors.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/cursorfont.h>

namespace ui {
namespace {

struct TEntry {
  TCursor cursor;
  unsigned font_glyph;
};

// The cursor font has no drag shape nor a "not allowed" one: its move and circle stand in.
constexpr TEntry kGlyphs[] = {
    {crArrow, XC_left_ptr},
    {crCross, XC_crosshair},
    {crIBeam, XC_xterm},
    {crSize, XC_fleur},
    {crSizeAll, XC_fleur},
    {crSizeNESW, XC_top_right_corner},
    {crSizeNS, XC_sb_v_double_arrow},
    {crSizeNWSE, XC_top_left_corner},
    {crSizeWE, XC_sb_h_double_arrow},
    {crUpArrow, XC_sb_up_arrow},
    {crHourGlass, XC_watch},
    {crSQLWait, XC_watch},
    {crDrag, XC_fleur},
    {crMultiDrag, XC_fleur},
    {crNoDrop, XC_circle},
    {crNo, XC_circle},
    {crHSplit, XC_sb_h_double_arrow},
    {crVSplit, XC_sb_v_double_arrow},
    {crAppStart, XC_watch},
    {crHelp, XC_question_arrow},
    {crHandPoint, XC_hand2},
};

}  // namespace

TCursorShape ThemeCursor(TCursor cursor) {
  for (const TEntry& e : kGlyphs)
    if (e.cursor == cursor) return TCursorShape{CursorNames(cursor), e.font_glyph};
  // The glyph is taken by position, so the arrow must stay the first entry; crDefault, which has
  // no entry, ends here.
  return TCursorShape{CursorNames(crArrow), kGlyphs[0].font_glyph};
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
    // The server keeps what the cursor needs, so the bitmap can go at once.
    XFreePixmap(display_, empty);
    return none;
  }
  const TCursorShape shape = ThemeCursor(cursor);
  for (const char* name : shape.names) {
    if (name == nullptr) break;
    // Zero means the theme lacks this name, so the next is tried.
    if (const Cursor themed = XcursorLibraryLoadCursor(display_, name); themed != 0) return themed;
  }
  return XCreateFontCursor(display_, shape.font_glyph);
}

void TX11Cursors::Define(unsigned long window, TCursor cursor) {
  auto it = made_.find(cursor);
  // Keyed by the number asked for: crSize and crSizeAll share a glyph but are made separately.
  if (it == made_.end()) it = made_.emplace(cursor, Make(cursor)).first;
  XDefineCursor(display_, window, it->second);
}

}  // namespace ui
