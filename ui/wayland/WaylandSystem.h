/// @file
/// The window system on a Wayland compositor: a display driver of the window host
/// (ui/forms/WindowHost.h) that shows windows in shared memory (wl_shm), as xdg-shell toplevels
/// framed through libdecor and popups for menus and hints. TDisplay (ui/platform/Display.h)
/// opens it when the session is a Wayland one.
#pragma once

#include <memory>

#include "ui/forms/WindowDriver.h"

namespace ui {

/// Connects to the compositor that WAYLAND_DISPLAY names (its default where unset). Raises
/// rtl::EOutOfResources, naming the reason, when there is none or it lacks what windows need
/// (wl_compositor 4, wl_shm, xdg_wm_base).
std::unique_ptr<TDisplayDriver> OpenWaylandDisplay();

}  // namespace ui
