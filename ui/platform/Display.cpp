#include "ui/platform/Display.h"

#include <cstdlib>
#include <string_view>

#include "SdlDisplay.h"
#include "SdlWindow.h"
#include "rtl/Exceptions.h"
#include "ui/forms/Application.h"
#include "ui/forms/FormWindow.h"
#include "ui/forms/WindowHost.h"
#include "ui/wayland/WaylandSystem.h"

namespace ui {
namespace {

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool WaylandSession() {
  // As SDL's programs choose: the driver SDL_VIDEODRIVER names first, else Wayland where the
  // session has a compositor and no X server.
  if (IsSet("SDL_VIDEODRIVER")) {
    const std::string_view drivers = std::getenv("SDL_VIDEODRIVER");
    return drivers.substr(0, drivers.find(',')) == "wayland";
  }
  return IsSet("WAYLAND_DISPLAY") && !IsSet("DISPLAY");
}

TDisplay::TDisplay() {
  // Before the display opens: a second one would take SDL from under the first.
  if (TApplication::WindowSystem() != nullptr)
    throw rtl::EInvalidOperation("A display is already open");
  if (WaylandSession())
    host_ = std::make_unique<TWindowHost>(OpenWaylandDisplay());
  else
    host_ = std::make_unique<TWindowHost>(std::make_unique<TSdlDisplay>());
}

TDisplay::~TDisplay() = default;

std::uint32_t TDisplay::MainWindowId() const {
  const TFormWindow* window = host_->MainWindow();
  const auto* sdl =
      window != nullptr ? dynamic_cast<const TSdlWindow*>(&window->Driver()) : nullptr;
  return sdl != nullptr ? sdl->Id() : 0;
}

std::uint64_t TDisplay::MainWindowPresents() const {
  const TFormWindow* window = host_->MainWindow();
  return window != nullptr ? window->Driver().Puts() : 0;
}

}  // namespace ui
