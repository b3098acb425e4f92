// TSdlOwnWindow: an SDL window whose pixels our canvas draws: a hint or popup menu without a
// frame, or a message box with one. Internal to the platform layer.
#pragma once

#include <cstdint>

#include "ui/forms/WindowSystem.h"

struct SDL_Window;

namespace ui {

class TSdlOwnWindow : public TOwnWindow {
 public:
  // Opens the window, shown; a box is modal for `parent` (may be null) and takes the keyboard.
  // Raises rtl::EOutOfResources when it cannot be made.
  TSdlOwnWindow(const TOwnWindowRequest& request, TOwnWindowClient& client, SDL_Window* parent);
  ~TSdlOwnWindow() override;

  TSurface& Surface() override { return surface_; }
  void Present(const TRect& area) override;

  std::uint32_t Id() const { return id_; }
  SDL_Window* Window() const { return window_; }
  TOwnWindowKind Kind() const { return kind_; }
  TOwnWindowClient& Client() const { return client_; }
  // The window's pixels were lost (an expose): shows them all again.
  void Exposed();

 private:
  TOwnWindowKind kind_;
  TOwnWindowClient& client_;
  SDL_Window* window_ = nullptr;
  std::uint32_t id_ = 0;
  TSurface surface_;
};

}  // namespace ui
