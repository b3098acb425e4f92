// The pointer's shapes on an X display: each cursor of the class library in the desktop's
// cursor theme by its standard name (libXcursor), else in the X cursor font. Internal to the
// platform layer.
#pragma once

#include <array>
#include <map>

#include "ui/controls/Cursors.h"
#include "ui/forms/CursorNames.h"

struct _XDisplay;

namespace ui {

// Where a shape comes from: the theme's names, tried in order (unused ones null), then a glyph
// of the X cursor font (X11/cursorfont.h).
struct TCursorShape {
  TCursorNames names;
  unsigned font_glyph;
};

// Where the shape of `cursor` comes from; the arrow's for crDefault and for cursors it does not
// know.
TCursorShape ThemeCursor(TCursor cursor);

class TX11Cursors {
 public:
  explicit TX11Cursors(_XDisplay* display) : display_(display) {}
  // Frees the cursors made.
  ~TX11Cursors();
  TX11Cursors(const TX11Cursors&) = delete;
  TX11Cursors& operator=(const TX11Cursors&) = delete;

  // Shows `cursor` over `window`; crNone hides the pointer there.
  void Define(unsigned long window, TCursor cursor);

 private:
  unsigned long Make(TCursor cursor);

  _XDisplay* display_;
  std::map<TCursor, unsigned long> made_;
};

}  // namespace ui
