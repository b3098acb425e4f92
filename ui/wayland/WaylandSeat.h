// The seat of a Wayland display: its pointer (button, motion and wheel messages, the cursor's
// shape from the desktop's cursor theme through wayland-cursor) and its keyboard (keys and
// text through xkbcommon, the compositor's repeat). What it reads goes to the windows through
// the display's Post. Internal to the Wayland layer.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/controls/Cursors.h"
#include "ui/core/Set.h"
#include "ui/forms/Input.h"
#include "ui/graphics/Types.h"

struct wl_array;
struct wl_cursor_theme;
struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace ui {

class TWaylandDisplay;
class TWaylandWindow;

class TWaylandSeat {
 public:
  TWaylandSeat(TWaylandDisplay& display, wl_seat* seat);
  ~TWaylandSeat();
  TWaylandSeat(const TWaylandSeat&) = delete;
  TWaylandSeat& operator=(const TWaylandSeat&) = delete;

  wl_seat* Seat() const { return seat_; }
  // The serial of the last press of a button or a key: what a popup's grab is asked with.
  std::uint32_t GrabSerial() const { return grab_serial_; }
  // The windows the pointer and the keyboard are in; null when none of ours.
  TWaylandWindow* PointerIn() const { return pointer_in_; }
  TWaylandWindow* KeyboardIn() const { return keyboard_in_; }
  // The pointer takes `window`'s cursor shape, when it is in that window.
  void ShowCursor(const TWaylandWindow& window);
  // `window` is going: nothing is in it any more.
  void Forget(const TWaylandWindow& window);
  // When a held key repeats next (on the display's clock); nothing while none does.
  std::optional<std::uint64_t> NextRepeat() const;
  // Repeats the held key for each time it was due by `now`.
  void Repeat(std::uint64_t now);

 private:
  static void Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
  static void Name(void* data, wl_seat* seat, const char* name);
  static void PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial,
                           wl_surface* surface, std::int32_t x, std::int32_t y);
  static void PointerLeave(void* data, wl_pointer* pointer, std::uint32_t serial,
                           wl_surface* surface);
  static void PointerMotion(void* data, wl_pointer* pointer, std::uint32_t time, std::int32_t x,
                            std::int32_t y);
  static void PointerButton(void* data, wl_pointer* pointer, std::uint32_t serial,
                            std::uint32_t time, std::uint32_t button, std::uint32_t state);
  static void PointerAxis(void* data, wl_pointer* pointer, std::uint32_t time, std::uint32_t axis,
                          std::int32_t value);
  static void PointerFrame(void* data, wl_pointer* pointer);
  static void PointerAxisSource(void* data, wl_pointer* pointer, std::uint32_t source);
  static void PointerAxisStop(void* data, wl_pointer* pointer, std::uint32_t time,
                              std::uint32_t axis);
  static void PointerAxisDiscrete(void* data, wl_pointer* pointer, std::uint32_t axis,
                                  std::int32_t discrete);
  static void KeyboardKeymap(void* data, wl_keyboard* keyboard, std::uint32_t format, int fd,
                             std::uint32_t size);
  static void KeyboardEnter(void* data, wl_keyboard* keyboard, std::uint32_t serial,
                            wl_surface* surface, wl_array* keys);
  static void KeyboardLeave(void* data, wl_keyboard* keyboard, std::uint32_t serial,
                            wl_surface* surface);
  static void KeyboardKey(void* data, wl_keyboard* keyboard, std::uint32_t serial,
                          std::uint32_t time, std::uint32_t key, std::uint32_t state);
  static void KeyboardModifiers(void* data, wl_keyboard* keyboard, std::uint32_t serial,
                                std::uint32_t depressed, std::uint32_t latched,
                                std::uint32_t locked, std::uint32_t group);
  static void KeyboardRepeatInfo(void* data, wl_keyboard* keyboard, std::int32_t rate,
                                 std::int32_t delay);

  TShiftState Shift() const;
  TPointerMessage Message(TPointerAction action) const;
  // The key's messages (down, and the text it types; or up) to the window with the keyboard.
  void PostKey(std::uint32_t code, bool down);

  TWaylandDisplay& display_;
  wl_seat* seat_;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  std::uint32_t grab_serial_ = 0;

  TWaylandWindow* pointer_in_ = nullptr;
  std::uint32_t enter_serial_ = 0;  // of the pointer's enter: the cursor is set with it
  TPoint at_;                       // the pointer in pointer_in_'s coordinates
  TShiftState buttons_;             // ssLeft, ssRight, ssMiddle held
  std::int32_t wheel_discrete_ = 0;
  bool has_discrete_ = false;
  // The last press, for double clicks.
  TMouseButton last_button_ = mbLeft;
  std::uint32_t last_press_time_ = 0;
  TPoint last_press_at_;
  int clicks_ = 0;

  wl_cursor_theme* cursor_theme_ = nullptr;
  wl_surface* cursor_surface_ = nullptr;

  TWaylandWindow* keyboard_in_ = nullptr;
  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  std::int32_t repeat_rate_ = 25;    // per second; 0: keys do not repeat
  std::int32_t repeat_delay_ = 600;  // ms
  std::uint32_t repeat_code_ = 0;    // the key held that repeats; 0: none
  std::uint64_t next_repeat_ = 0;
};

}  // namespace ui
