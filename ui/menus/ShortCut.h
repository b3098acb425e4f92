/// @file
/// TShortCut: a key with Shift, Ctrl and Alt, as menu items show it ("Ctrl+S"); and the caption
/// rules of menu items: "&" marks the accelerator letter, "&&" stands for "&" itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/core/Keys.h"

namespace ui {

/// The virtual key in the low byte, the modifiers in the high bits; 0 is none.
using TShortCut = std::uint16_t;
inline constexpr TShortCut scShift = 0x2000;  ///< With Shift.
inline constexpr TShortCut scCtrl = 0x4000;   ///< With Ctrl.
inline constexpr TShortCut scAlt = 0x8000;    ///< With Alt.
inline constexpr TShortCut scNone = 0;        ///< No short cut.

/// The short cut of `key` with the Shift, Ctrl and Alt of `shift`.
TShortCut ShortCut(std::uint16_t key, TShiftState shift);
/// "Shift+", "Ctrl+" and "Alt+" in that order, then the key's name ("F5", "Del", "PgUp", "A");
/// "" for none, and for a key without a name.
std::string ShortCutToText(TShortCut shortcut);

/// The caption as shown: each lone "&" dropped, "&&" as "&".
std::string StripHotkey(std::string_view caption);
/// The accelerator of a caption: the character after its first lone "&", as UTF-8; "" for none.
std::string GetHotkey(std::string_view caption);
/// Where the accelerator lies in the shown caption (StripHotkey): its first byte and its length
/// in bytes; length 0 when there is none.
struct THotkeySpan {
  std::size_t start = 0;   ///< The accelerator's first byte in the shown caption.
  std::size_t length = 0;  ///< Its bytes; 0 for none.
};
/// The accelerator's place in the shown caption (see THotkeySpan).
THotkeySpan HotkeySpan(std::string_view caption);
/// Whether virtual key `key` (a letter or digit) types the accelerator `hotkey`, ignoring case.
bool IsHotkey(std::string_view hotkey, std::uint16_t key);

}  // namespace ui
