/*
 * Makes a hidden window and a drawing surface of the same clamped size, then shows the window.
 * Drawing goes to the surface, and Present copies one area of it to the window. After an expose
 * the whole surface is copied again, so nothing has to be redrawn.
 */
#include "OwnWindow.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "SdlPixels.h"
#include "rtl/Exceptions.h"
#include "ui/graphics/Color.h"

namespace ui {

TSdlOwnWindow::TSdlOwnWindow(const TOwnWindowRequest& request, TOwnWindowClient& client,
                             SDL_Window* parent)
    : kind_(request.kind), client_(client) {
  // Empty or huge bounds still give a window: a width of 0 becomes 1, and 20000 becomes 16384.
  const int width = static_cast<int>(std::clamp<std::int64_t>(request.bounds.Width(), 1, 16384));
  const int height = static_cast<int>(std::clamp<std::int64_t>(request.bounds.Height(), 1, 16384));
  Uint32 flags = SDL_WINDOW_HIDDEN;
  switch (request.kind) {
    case owHint:
      flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_TOOLTIP | SDL_WINDOW_ALWAYS_ON_TOP |
               SDL_WINDOW_SKIP_TASKBAR;
      break;
    case owMenu:
      flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_ALWAYS_ON_TOP |
               SDL_WINDOW_SKIP_TASKBAR;
      break;
    case owBox:
      break;
  }
  window_ = SDL_CreateWindow(request.caption.c_str(), request.bounds.Left, request.bounds.Top,
                             width, height, flags);
  if (window_ == nullptr)
    throw rtl::EOutOfResources(std::string("Cannot create a window: ") + SDL_GetError());
  id_ = SDL_GetWindowID(window_);
  surface_ = TSurface(width, height, ColorToPixel(clBtnFace));
  // The parent is set while the box is still hidden, so the box is already tied to it when it
  // appears.
  if (request.kind == owBox && parent != nullptr) SDL_SetWindowModalFor(window_, parent);
  SDL_ShowWindow(window_);
  if (request.kind == owBox) {
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
  }
}

TSdlOwnWindow::~TSdlOwnWindow() {
  SDL_DestroyWindow(window_);
}

void TSdlOwnWindow::Present(const TRect& area) {
  ShowPixels(window_, surface_, std::span(&area, 1), ColorToPixel(clBtnFace));
}

void TSdlOwnWindow::Exposed() {
  Present(TRect{0, 0, surface_.Width(), surface_.Height()});
}

}  // namespace ui
