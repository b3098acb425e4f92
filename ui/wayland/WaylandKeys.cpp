/*
 * Translates XKB key symbols and Linux button codes into the class library's own values. Both
 * functions are pure lookups without state, and an empty result tells the seat that there is no
 * key or button to report.
 */
#include "WaylandKeys.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace ui {
namespace {

struct TKeyEntry {
  std::uint32_t keysym;
  std::uint16_t key;
};

// Several symbols may share one key: left and right modifiers are not told apart, and
// ISO_Left_Tab, which Shift+Tab commonly yields, counts as Tab.
constexpr TKeyEntry kKeys[] = {
    {XKB_KEY_BackSpace, VK_BACK}, {XKB_KEY_Tab, VK_TAB},           {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_Return, VK_RETURN},  {XKB_KEY_KP_Enter, VK_RETURN},   {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},  {XKB_KEY_Control_L, VK_CONTROL}, {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU},     {XKB_KEY_Alt_R, VK_MENU},        {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_space, VK_SPACE},    {XKB_KEY_Page_Up, VK_PRIOR},     {XKB_KEY_Page_Down, VK_NEXT},
    {XKB_KEY_End, VK_END},        {XKB_KEY_Home, VK_HOME},         {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_Up, VK_UP},          {XKB_KEY_Right, VK_RIGHT},       {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_Insert, VK_INSERT},  {XKB_KEY_Delete, VK_DELETE},
};

}  // namespace

std::optional<std::uint16_t> VirtualKeyOfKeysym(std::uint32_t keysym) {
  // Letters by their key, whatever the shift: 'A' for a and A.
  if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z)
    return static_cast<std::uint16_t>('A' + (keysym - XKB_KEY_a));
  if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z)
    return static_cast<std::uint16_t>('A' + (keysym - XKB_KEY_A));
  if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9)
    return static_cast<std::uint16_t>('0' + (keysym - XKB_KEY_0));
  // The function key symbols are consecutive, so the offset carries over: F5 gives VK_F1 + 4.
  if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F12)
    return static_cast<std::uint16_t>(VK_F1 + (keysym - XKB_KEY_F1));
  // The ranges above have returned by now, so the table needs no letters, digits or function keys.
  for (const TKeyEntry& e : kKeys)
    if (e.keysym == keysym) return e.key;
  return std::nullopt;
}

std::optional<TMouseButton> ButtonOfCode(std::uint32_t code) {
  switch (code) {
    case BTN_LEFT:
      return mbLeft;
    case BTN_RIGHT:
      return mbRight;
    case BTN_MIDDLE:
      return mbMiddle;
    default:
      return std::nullopt;
  }
}

}  // namespace ui
