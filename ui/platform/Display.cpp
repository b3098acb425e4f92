#include "ui/platform/Display.h"

#include "SdlDisplay.h"
#include "SdlWindow.h"
#include "rtl/Exceptions.h"
#include "ui/forms/Application.h"
#include "ui/forms/FormWindow.h"
#include "ui/forms/WindowHost.h"

namespace ui {
namespace {

const TSdlWindow* MainSdlWindow(const TWindowHost& host) {
  const TFormWindow* window = host.MainWindow();
  return window != nullptr ? static_cast<const TSdlWindow*>(&window->Driver()) : nullptr;
}

}  // namespace

TDisplay::TDisplay() {
  // Before the display opens: a second one would take SDL from under the first.
  if (TApplication::WindowSystem() != nullptr)
    throw rtl::EInvalidOperation("A display is already open");
  host_ = std::make_unique<TWindowHost>(std::make_unique<TSdlDisplay>());
}

TDisplay::~TDisplay() = default;

std::uint32_t TDisplay::MainWindowId() const {
  const TSdlWindow* window = MainSdlWindow(*host_);
  return window != nullptr ? window->Id() : 0;
}

std::uint64_t TDisplay::MainWindowPresents() const {
  const TSdlWindow* window = MainSdlWindow(*host_);
  return window != nullptr ? window->Puts() : 0;
}

}  // namespace ui
