// TPointerGrab: the pointer grabbed for one window, on an X connection of our own. SDL reads its
// events through XInput 2, with which a grab on SDL's own connection loses the presses outside
// the program's windows; on a connection of ours the server reports every pointer event to the
// grab window, and they are read here. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "ui/forms/Input.h"
#include "ui/graphics/Types.h"

struct xcb_connection_t;

namespace ui {

class TPointerGrab {
 public:
  // For the display named `display` (as XDisplayString gives it); the connection opens at the
  // first grab.
  explicit TPointerGrab(std::string display) : display_(std::move(display)) {}
  ~TPointerGrab();
  TPointerGrab(const TPointerGrab&) = delete;
  TPointerGrab& operator=(const TPointerGrab&) = delete;

  // Grabs the pointer for `window`: every pointer event comes here until Release. False when
  // the server refused (another grab holds the pointer, as a button held does).
  bool Grab(std::uint32_t window);
  void Release();
  bool Active() const { return active_; }
  // The connection's descriptor while the grab is active; -1 otherwise.
  int Descriptor() const;
  // Hands each pointer event read (without waiting) to `deliver`, at its place on the screen.
  void Read(const std::function<void(const TPointerMessage&, TPoint screen)>& deliver);

 private:
  std::string display_;
  xcb_connection_t* connection_ = nullptr;
  bool active_ = false;
};

}  // namespace ui
