#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "ui/forms/Input.h"
#include "ui/graphics/Types.h"

struct xcb_connection_t;

namespace ui {

/// The pointer grabbed for one window, on an X connection of our own. SDL reads its events
/// through XInput 2, with which a grab on SDL's own connection loses the presses outside the
/// program's windows; on a connection of ours the server reports every pointer event to the grab
/// window, and they are read here. Internal to the platform layer.
class TPointerGrab {
 public:
  /// For the display named `display` (as XDisplayString gives it); the connection opens at the
  /// first grab.
  explicit TPointerGrab(std::string display) : display_(std::move(display)) {}
  /// Closes the connection, which ends a grab still held.
  ~TPointerGrab();
  TPointerGrab(const TPointerGrab&) = delete;
  TPointerGrab& operator=(const TPointerGrab&) = delete;

  /// Grabs the pointer for `window` (an X window id): every pointer event comes here until
  /// Release. False when the server refused (another grab holds the pointer, as a button held
  /// does) or the connection cannot be had.
  bool Grab(std::uint32_t window);
  /// Ends the grab and drops the events still queued for it; nothing without one.
  void Release();
  /// The pointer is grabbed: Grab succeeded, and neither Release nor a lost connection ended it.
  bool Active() const { return active_; }
  /// The connection's descriptor while the grab is active, for the display driver to wait on;
  /// -1 otherwise.
  int Descriptor() const;
  /// Hands each pointer event read (without waiting) to `deliver`, at its place on the screen;
  /// a lost connection ends the grab.
  void Read(const std::function<void(const TPointerMessage&, TPoint screen)>& deliver);

 private:
  std::string display_;
  xcb_connection_t* connection_ = nullptr;
  bool active_ = false;
};

}  // namespace ui
