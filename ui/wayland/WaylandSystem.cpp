/*
 * Makes the Wayland display driver and hands its ownership to the caller.
 */
#include "ui/wayland/WaylandSystem.h"

#include "WaylandDisplay.h"

namespace ui {

std::unique_ptr<TDisplayDriver> OpenWaylandDisplay() {
  return std::make_unique<TWaylandDisplay>();
}

}  // namespace ui
