/*
 * Turns short cuts into text and reads the "&" marks of captions. WalkCaption alone knows the "&"
 * rules; StripHotkey and HotkeySpan run it with their own callbacks, so the shown text and the
 * accelerator's position agree. GetHotkey combines the two, and IsHotkey compares such a result
 * with a pressed key.
 */
#include "ui/menus/ShortCut.h"

#include <cctype>

#include "rtl/Utf8.h"

namespace ui {
namespace {

struct TKeyName {
  std::uint16_t key;
  const char* name;
};

constexpr TKeyName kKeyNames[] = {{VK_BACK, "BkSp"},  {VK_TAB, "Tab"},     {VK_RETURN, "Enter"},
                                  {VK_ESCAPE, "Esc"}, {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"},
                                  {VK_NEXT, "PgDn"},  {VK_END, "End"},     {VK_HOME, "Home"},
                                  {VK_LEFT, "Left"},  {VK_UP, "Up"},       {VK_RIGHT, "Right"},
                                  {VK_DOWN, "Down"},  {VK_INSERT, "Ins"},  {VK_DELETE, "Del"}};

std::string KeyName(std::uint16_t key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    return std::string(1, static_cast<char>(key));
  if (key >= VK_F1 && key < VK_F1 + 12) return "F" + std::to_string(key - VK_F1 + 1);
  for (const TKeyName& n : kKeyNames)
    if (n.key == key) return n.name;
  return "";
}

// Walks a caption: calls `shown(byte)` for each byte of the shown text and `hotkey(pos)` once,
// at the shown position where the accelerator starts.
template <class Shown, class Hotkey>
void WalkCaption(std::string_view caption, Shown shown, Hotkey hotkey) {
  bool found = false;
  // Position in the shown text, which falls behind i at each dropped "&": "A&&&B" shows "A&B" with
  // the accelerator at 2.
  std::size_t out = 0;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        shown('&');
        ++out;
        ++i;
        continue;
      }
      // A "&" at the very end marks nothing, and after the first accelerator further lone ones are
      // merely dropped.
      if (!found && i + 1 < caption.size()) {
        found = true;
        hotkey(out);
      }
      continue;  // a lone "&" is not shown
    }
    shown(caption[i]);
    ++out;
  }
}

}  // namespace

TShortCut ShortCut(std::uint16_t key, TShiftState shift) {
  TShortCut s = key & 0xFF;
  if (shift.Contains(ssShift)) s |= scShift;
  if (shift.Contains(ssCtrl)) s |= scCtrl;
  if (shift.Contains(ssAlt)) s |= scAlt;
  return s;
}

std::string ShortCutToText(TShortCut shortcut) {
  // Modifiers without a named key give "", not a bare "Ctrl+".
  const std::string name = KeyName(shortcut & 0xFF);
  if (name.empty()) return "";
  std::string text;
  if (shortcut & scShift) text += "Shift+";
  if (shortcut & scCtrl) text += "Ctrl+";
  if (shortcut & scAlt) text += "Alt+";
  return text + name;
}

std::string StripHotkey(std::string_view caption) {
  std::string shown;
  WalkCaption(
      caption, [&](char c) { shown += c; }, [](std::size_t) {});
  return shown;
}

THotkeySpan HotkeySpan(std::string_view caption) {
  THotkeySpan span;
  bool found = false;
  WalkCaption(
      caption, [](char) {},
      [&](std::size_t at) {
        span.start = at;
        found = true;
      });
  if (!found) return span;
  const std::string shown = StripHotkey(caption);
  if (span.start >= shown.size()) return THotkeySpan{};
  std::size_t end = span.start;
  // Steps over a whole UTF-8 character, so "&é" yields length 2 and not half a letter.
  rtl::NextCodePoint(shown, end);
  span.length = end - span.start;
  return span;
}

std::string GetHotkey(std::string_view caption) {
  const THotkeySpan span = HotkeySpan(caption);
  return StripHotkey(caption).substr(span.start, span.length);
}

bool IsHotkey(std::string_view hotkey, std::uint16_t key) {
  // The size counts bytes, so an accelerator outside ASCII never matches a key.
  if (hotkey.size() != 1) return false;
  // Letter keys carry the upper-case ASCII code, so "s" matches the key 'S'. The inner cast keeps
  // a byte above 127 from reaching toupper as a negative number, for which its behaviour is
  // undefined.
  const auto c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(hotkey[0])));
  return std::isalnum(c) && c == key;
}

}  // namespace ui
