// Keys and buttons of a Wayland seat in the class library's terms. Internal to the
// Wayland layer.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/core/Keys.h"

namespace ui {

// The virtual key of an XKB key symbol; nothing for keys the class library does not name.
std::optional<std::uint16_t> VirtualKeyOfKeysym(std::uint32_t keysym);

// The class library's mouse button of a Linux input event code (BTN_LEFT...); nothing for the
// others.
std::optional<TMouseButton> ButtonOfCode(std::uint32_t code);

}  // namespace ui
