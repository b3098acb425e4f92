#include "ui/forms/CursorNames.h"

namespace ui {
namespace {

struct TEntry {
  TCursor cursor;
  TCursorNames names;
};

// A drag shows the theme's drag shapes; a refused drop "not allowed" where the theme has no
// drop shape of its own.
constexpr TEntry kNames[] = {
    {crArrow, {"default", "left_ptr", nullptr}},
    {crCross, {"crosshair", nullptr, nullptr}},
    {crIBeam, {"text", "xterm", nullptr}},
    {crSize, {"all-scroll", "fleur", nullptr}},
    {crSizeAll, {"all-scroll", "fleur", nullptr}},
    {crSizeNESW, {"nesw-resize", "fd_double_arrow", nullptr}},
    {crSizeNS, {"ns-resize", "sb_v_double_arrow", nullptr}},
    {crSizeNWSE, {"nwse-resize", "bd_double_arrow", nullptr}},
    {crSizeWE, {"ew-resize", "sb_h_double_arrow", nullptr}},
    {crUpArrow, {"sb_up_arrow", nullptr, nullptr}},
    {crHourGlass, {"wait", "watch", nullptr}},
    {crSQLWait, {"wait", "watch", nullptr}},
    {crDrag, {"dnd-move", "move", nullptr}},
    {crMultiDrag, {"dnd-move", "move", nullptr}},
    {crNoDrop, {"no-drop", "dnd-no-drop", "not-allowed"}},
    {crNo, {"not-allowed", "crossed_circle", nullptr}},
    {crHSplit, {"col-resize", "sb_h_double_arrow", nullptr}},
    {crVSplit, {"row-resize", "sb_v_double_arrow", nullptr}},
    {crAppStart, {"progress", "left_ptr_watch", nullptr}},
    {crHelp, {"help", "question_arrow", nullptr}},
    {crHandPoint, {"pointer", "hand2", nullptr}},
};

}  // namespace

const TCursorNames& CursorNames(TCursor cursor) {
  for (const TEntry& e : kNames)
    if (e.cursor == cursor) return e.names;
  return kNames[0].names;
}

}  // namespace ui
