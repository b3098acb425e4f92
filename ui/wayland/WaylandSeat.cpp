/*
 * Turns what the compositor reports of pointer and keyboard into messages for the program's
 * windows, and sets the cursor. libwayland calls the static listeners during a dispatch with the
 * seat object as their data; they update shared state (the window each device is in, the position,
 * held buttons, the XKB state) and queue messages with the display, which delivers them after the
 * dispatch. Button and wheel events carry neither position nor modifiers, so their messages rely
 * on what earlier events left in that state. Key repeat is made here too: a press sets a due time,
 * TWaylandDisplay::Wait sleeps no longer than NextRepeat says and then calls Repeat.
 */
#include "WaylandSeat.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "WaylandDisplay.h"
#include "WaylandKeys.h"
#include "WaylandWindow.h"
#include "ui/forms/CursorNames.h"

namespace ui {
namespace {

// Two presses of a button this close in time and place are a double click.
constexpr std::uint32_t kDoubleClickTime = 500;  // ms
// Measured on each axis by itself, in the units of the pointer's position: 4 across and 4 down
// still counts, 5 across does not.
constexpr int kDoubleClickDistance = 4;

constexpr std::uint64_t kMillisecond = 1'000'000;  // ns

// Text that is no number makes atoi return 0, so it ends at 24 like an unset variable; so does a
// size above 256.
int CursorSize() {
  const char* size = std::getenv("XCURSOR_SIZE");
  const int value = size != nullptr ? std::atoi(size) : 0;
  return value > 0 && value <= 256 ? value : 24;
}

// A position of the pointer, rounded down: outside the window (while a button is held) too.
int Coordinate(wl_fixed_t value) {
  // A plain cast would round towards zero and turn -0.5 into 0, a position inside the window;
  // floor gives -1.
  return static_cast<int>(std::floor(wl_fixed_to_double(value)));
}

}  // namespace

// Takes over `seat`, which the destructor gives back. The listener gets `this`, so the object must
// stay at its address; the listener table is static because libwayland keeps only a pointer to it.
TWaylandSeat::TWaylandSeat(TWaylandDisplay& display, wl_seat* seat)
    : display_(display), seat_(seat), xkb_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  static const wl_seat_listener listener = {&TWaylandSeat::Capabilities, &TWaylandSeat::Name};
  wl_seat_add_listener(seat_, &listener, this);
}

namespace {

// Released where the seat's version has the request (3), else destroyed.
void Release(wl_pointer* pointer) {
  if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
    wl_pointer_release(pointer);
  else
    wl_pointer_destroy(pointer);
}
void Release(wl_keyboard* keyboard) {
  if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
    wl_keyboard_release(keyboard);
  else
    wl_keyboard_destroy(keyboard);
}

}  // namespace

// Sends requests, so it must run while the connection is open: TWaylandDisplay::Disconnect resets
// the seat before anything else. The devices and the cursor go before the seat itself.
TWaylandSeat::~TWaylandSeat() {
  if (pointer_ != nullptr) Release(pointer_);
  if (keyboard_ != nullptr) Release(keyboard_);
  if (cursor_surface_ != nullptr) wl_surface_destroy(cursor_surface_);
  if (cursor_theme_ != nullptr) wl_cursor_theme_destroy(cursor_theme_);
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  if (xkb_ != nullptr) xkb_context_unref(xkb_);
  // The display binds the seat at the lower of the compositor's version and its own, so an older
  // seat may lack the release request.
  if (wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION)
    wl_seat_release(seat_);
  else
    wl_seat_destroy(seat_);
}

// May come again whenever a device is plugged in or removed. The null checks keep a repeated
// report from making a second pointer or keyboard, and a device that went takes its window with
// it.
void TWaylandSeat::Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
  auto& self = *static_cast<TWaylandSeat*>(data);
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (pointer && self.pointer_ == nullptr) {
    static const wl_pointer_listener listener = {
        &TWaylandSeat::PointerEnter,        &TWaylandSeat::PointerLeave,
        &TWaylandSeat::PointerMotion,       &TWaylandSeat::PointerButton,
        &TWaylandSeat::PointerAxis,         &TWaylandSeat::PointerFrame,
        &TWaylandSeat::PointerAxisSource,   &TWaylandSeat::PointerAxisStop,
        &TWaylandSeat::PointerAxisDiscrete, nullptr};  // axis_value120: of version 8
    self.pointer_ = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(self.pointer_, &listener, &self);
  } else if (!pointer && self.pointer_ != nullptr) {
    Release(self.pointer_);
    self.pointer_ = nullptr;
    self.pointer_in_ = nullptr;
  }
  if (keyboard && self.keyboard_ == nullptr) {
    static const wl_keyboard_listener listener = {
        &TWaylandSeat::KeyboardKeymap,    &TWaylandSeat::KeyboardEnter,
        &TWaylandSeat::KeyboardLeave,     &TWaylandSeat::KeyboardKey,
        &TWaylandSeat::KeyboardModifiers, &TWaylandSeat::KeyboardRepeatInfo};
    self.keyboard_ = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(self.keyboard_, &listener, &self);
  } else if (!keyboard && self.keyboard_ != nullptr) {
    Release(self.keyboard_);
    self.keyboard_ = nullptr;
    self.keyboard_in_ = nullptr;
    // Without the keyboard no release would arrive to end a repeat under way.
    self.repeat_code_ = 0;
  }
}

void TWaylandSeat::Name(void*, wl_seat*, const char*) {}

// Held buttons come from our own count of presses and releases, modifiers from the XKB state.
// Until a keymap has arrived there is no state, and only the buttons are told.
TShiftState TWaylandSeat::Shift() const {
  TShiftState shift = buttons_;
  if (state_ != nullptr) {
    // Compared with > 0 because XKB answers -1 for a modifier the keymap does not have, which as a
    // plain condition would count as active.
    if (xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0)
      shift.Include(ssShift);
    if (xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0)
      shift.Include(ssCtrl);
    if (xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0)
      shift.Include(ssAlt);
  }
  return shift;
}

TPointerMessage TWaylandSeat::Message(TPointerAction action) const {
  TPointerMessage m;
  m.action = action;
  m.x = at_.X;
  m.y = at_.Y;
  m.shift = Shift();
  return m;
}

void TWaylandSeat::PointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                                std::int32_t x, std::int32_t y) {
  auto& self = *static_cast<TWaylandSeat*>(data);
  // Kept even when the surface is not one of ours: setting a cursor takes the serial of the latest
  // enter.
  self.enter_serial_ = serial;
  // Surfaces of the frames' (libdecor's) are none of ours.
  self.pointer_in_ = nullptr;
  // The surface can be null when it was destroyed while the event was on its way. No match leaves
  // pointer_in_ null, and the other pointer listeners then send nothing.
  for (TWaylandWindow* window : self.display_.Windows())
    if (surface != nullptr && window->Surface() == surface) self.pointer_in_ = window;
  if (self.pointer_in_ == nullptr) return;
  self.at_ = TPoint{Coordinate(x), Coordinate(y)};
  self.ShowCursor(*self.pointer_in_);
  self.display_.PostPointer(*self.pointer_in_, self.Message(paMove));
}

void TWaylandSeat::PointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
  auto& self = *static_cast<TWaylandSeat*>(data);
  if (self.pointer_in_ == nullptr) return;
  // Cleared first, so that nothing after this counts the pointer as inside; the message still goes
  // to the window it left.
  TWaylandWindow* left = std::exchange(self.pointer_in_, nullptr);
  const TPointerMessage m = self.Message(paLeave);
  // Post and not PostPointer: the leave belongs to this window even while another has the capture.
  // The message is copied into the lambda, which runs after this function has returned.
  self.display_.Post(*left, [m](TWindowEvents& events) { events.Pointer(m); });
}

void TWaylandSeat::PointerMotion(void* data, wl_pointer*, std::uint32_t, std::int32_t x,
                                 std::int32_t y) {
  auto& self = *static_cast<TWaylandSeat*>(data);
  if (self.pointer_in_ == nullptr) return;
  // Remembered for the button and wheel events that follow, which bring no position of their own.
  self.at_ = TPoint{Coordinate(x), Coordinate(y)};
  self.display_.PostPointer(*self.pointer_in_, self.Message(paMove));
}

void TWaylandSeat::PointerButton(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time,
                                 std::uint32_t code, std::uint32_t state) {
  auto& self = *static_cast<TWaylandSeat*>(data);
  const auto button = ButtonOfCode(code);
  const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  // Taken before the checks below, so a press of a button the library does not name, or on a
  // frame, is noted too.
  if (down) self.grab_serial_ = serial;
  if (!button) return;
  // Updated before the message is built: a press lists its own button among those held, a release
  // no longer does. This also happens outside our windows, so the set stays in step.
  if (down)
    self.buttons_.Include(HeldState(*button));
  else
    self.buttons_.Exclude(HeldState(*button));
  if (self.pointer_in_ == nullptr) return;
  TPointerMessage m = self.Message(down ? paDown : paUp);
  m.button = *button;
  if (down) {
    // Measured from the previous press, not from the first of the series. The times are unsigned
    // 32-bit milliseconds, so the difference holds when the clock wraps: 100 after 4294967196 is
    // 200 ms.
    const bool again = self.clicks_ > 0 && *button == self.last_button_ &&
                       time - self.last_press_time_ <= kDoubleClickTime &&
                       std::abs(self.at_.X - self.last_press_at_.X) <= kDoubleClickDistance &&
                       std::abs(self.at_.Y - self.last_press_at_.Y) <= kDoubleClickDistance;
    // Counts on past two: presses at 0, 300 and 600 ms in one place give 1, 2 and 3, since each is
    // within 500 ms of the one before. The third carries ssDouble as well.
    self.clicks_ = again ? self.clicks_ + 1 : 1;
    self.last_button_ = *button;
    self.last_press_time_ = time;
    self.last_press_at_ = self.at_;
    m.clicks = self.clicks_;
    if (m.clicks >= 2) m.shift.Include(ssDouble);
  }
  self.display_.PostPointer(*self.pointer_in_, m);
}

void TWaylandSeat::PointerAxis(void* data, wl_pointer*, std::uint32_t, std::uint32_t axis,
                               std::int32_t value) {
  auto& self = *static_cast<TWaylandSeat*>(data);
  if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
  // A notch is its discrete step where the compositor tells one, else 10 units of scrolling;
  // scrolling down is towards the user.
  const int steps = self.has_discrete_ ? self.wheel_discrete_
                                       : static_cast<int>(wl_fixed_to_double(value) / 10.0);
  // Used up before the early return below, so that a step count never carries over to a later
  // scroll that brings none.
  self.has_discrete_ = false;
  if (steps == 0 || self.pointer_in_ == nullptr) return;
  TPointerMessage m = self.Message(paWheel);
  // Wayland counts scrolling down as positive, the message as negative: 30 units down without a
  // discrete step are 3 notches, so the wheel is -3.
  m.wheel = -steps;
  self.display_.PostPointer(*self.pointer_in_, m);
}

void TWaylandSeat::PointerFrame(void*, wl_pointer*) {}
void TWaylandSeat::PointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
void TWaylandSeat::PointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}

void TWaylandSeat::PointerAxisDiscrete(void* data, wl_pointer*, std::uint32_t axis,
                                       std::int32_t discrete) {
  auto& self = *static_cast<TWaylandSeat*>(data);
  // The same filter as in PointerAxis: a horizontal step must not be taken for the next vertical
  // scroll's.
  if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
  self.wheel_discrete_ = discrete;
  self.has_discrete_ = true;
}

// Applies the cursor of `window`, and does nothing unless the pointer is in it. PointerEnter calls
// it on each entry to one of our windows, as Wayland leaves the cursor undefined until the client
// sets it.
void TWaylandSeat::ShowCursor(const TWaylandWindow& window) {
  if (pointer_ == nullptr || pointer_in_ != &window) return;
  const TCursor cursor = window.Kind() == wkForm ? window.Cursor() : crArrow;
  if (cursor == crNone) {
    // A null surface hides the cursor.
    wl_pointer_set_cursor(pointer_, enter_serial_, nullptr, 0, 0);
    return;
  }
  // Loaded at the first need and kept until the destructor. An unset XCURSOR_THEME passes null,
  // which selects the default theme.
  if (cursor_theme_ == nullptr)
    cursor_theme_ =
        wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), CursorSize(), display_.Shm());
  if (cursor_theme_ == nullptr) return;  // the compositor's own cursor stays
  wl_cursor* shape = nullptr;
  // The names are tried in order until the theme has one; a null entry ends the list early.
  for (const char* name : CursorNames(cursor)) {
    if (name == nullptr) break;
    if ((shape = wl_cursor_theme_get_cursor(cursor_theme_, name)) != nullptr) break;
  }
  if (shape == nullptr) shape = wl_cursor_theme_get_cursor(cursor_theme_, "left_ptr");
  if (shape == nullptr || shape->image_count == 0) return;
  // Only the first image is shown, so an animated cursor stands still.
  wl_cursor_image* image = shape->images[0];
  // The buffer belongs to the theme and must not be destroyed here.
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (buffer == nullptr) return;
  // One surface serves every cursor shape; later calls only attach another image.
  if (cursor_surface_ == nullptr)
    cursor_surface_ = wl_compositor_create_surface(display_.Compositor());
  wl_pointer_set_cursor(pointer_, enter_serial_, cursor_surface_,
                        static_cast<std::int32_t>(image->hotspot_x),
                        static_cast<std::int32_t>(image->hotspot_y));
  wl_surface_attach(cursor_surface_, buffer, 0, 0);
  wl_surface_damage_buffer(cursor_surface_, 0, 0, static_cast<std::int32_t>(image->width),
                           static_cast<std::int32_t>(image->height));
  // The attached image and its damage take effect only with the commit.
  wl_surface_commit(cursor_surface_);
}

// Called by TWaylandDisplay::Closed. The seat does not own the windows, so a pointer kept past
// this would dangle at the next event.
void TWaylandSeat::Forget(const TWaylandWindow& window) {
  if (pointer_in_ == &window) pointer_in_ = nullptr;
  if (keyboard_in_ == &window) {
    keyboard_in_ = nullptr;
    repeat_code_ = 0;
  }
}

// Replaces the keymap in steps: copy the text, compile it, make a state, and only then drop the
// old pair. A failure on the way leaves the old keymap and state working together. The descriptor
// is ours to close on every path.
void TWaylandSeat::KeyboardKeymap(void* data, wl_keyboard*, std::uint32_t format, int fd,
                                  std::uint32_t size) {
  auto& self = *static_cast<TWaylandSeat*>(data);
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || self.xkb_ == nullptr || size == 0) {
    close(fd);
    return;
  }
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping outlives the descriptor, so it can be closed before the result is checked.
  close(fd);
  if (map == MAP_FAILED) return;
  // The compositor's text ends with a NUL within `size`; it is read only up to there.
  const std::string text(static_cast<const char*>(map),
                         strnlen(static_cast<const char*>(map), size));
  munmap(map, size);
  xkb_keymap* keymap = xkb_keymap_new_from_string(
      self.xkb_, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap == nullptr) return;  // the keymap we had stays
  xkb_state* state = xkb_state_new(keymap);
  if (state == nullptr) {
    xkb_keymap_unref(keymap);
    return;
  }
  if (self.state_ != nullptr) xkb_state_unref(self.state_);
  if (self.keymap_ != nullptr) xkb_keymap_unref(self.keymap_);
  self.keymap_ = keymap;
  self.state_ = state;
}

// Notes only where the keyboard is. The display's FollowFocus compares that after the dispatch and
// posts the focus events, so a leave and an enter between a window and its own menu in one
// dispatch tell nobody of a change. Keys already held on entry are ignored.
void TWaylandSeat::KeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface,
                                 wl_array*) {
  auto& self = *static_cast<TWaylandSeat*>(data);
  self.keyboard_in_ = nullptr;
  for (TWaylandWindow* window : self.display_.Windows())
    if (surface != nullptr && window->Surface() == surface) self.keyboard_in_ = window;
}

void TWaylandSeat::KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
  auto& self = *static_cast<TWaylandSeat*>(data);
  self.keyboard_in_ = nullptr;
  // The key's release will not be reported here once the keyboard is elsewhere, so the repeat ends
  // now.
  self.repeat_code_ = 0;
}

// Sends up to two messages for a press: the key, when it has a virtual key, then the text it
// types. With A held alone that is kaDown with 'A', then kaText with "a"; F1 has no text, and a
// release never has. Repeat comes through here as well, with the modifiers as they are by then.
void TWaylandSeat::PostKey(std::uint32_t code, bool down) {
  if (keyboard_in_ == nullptr || state_ == nullptr) return;
  const xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, code);
  if (const auto key = VirtualKeyOfKeysym(sym)) {
    TKeyMessage m;
    m.action = down ? kaDown : kaUp;
    m.key = *key;
    m.shift = Shift();
    display_.Post(*keyboard_in_, [m](TWindowEvents& events) { events.Key(m); });
  }
  if (!down) return;
  // What the key types, as text: printable characters, not the control ones (Return, Tab).
  char text[64];
  const int length = xkb_state_key_get_utf8(state_, code, text, sizeof text);
  // XKB returns the full length even when the text did not fit, so a length of 64 or more means it
  // was cut off, and it is dropped.
  if (length <= 0 || length >= static_cast<int>(sizeof text)) return;
  // The cast matters: where char is signed, the first byte of a UTF-8 letter such as é is negative
  // and would pass for a control character.
  if (static_cast<unsigned char>(text[0]) < 0x20 || text[0] == 0x7F) return;
  TKeyMessage m;
  m.action = kaText;
  m.text.assign(text, static_cast<std::size_t>(length));
  m.shift = Shift();
  display_.Post(*keyboard_in_, [m](TWindowEvents& events) { events.Key(m); });
}

void TWaylandSeat::KeyboardKey(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t,
                               std::uint32_t key, std::uint32_t state) {
  auto& self = *static_cast<TWaylandSeat*>(data);
  const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  // Key 30 (KEY_A) becomes 38. As evdev codes are shifted up by 8, 0 is free to mean that no key
  // repeats.
  const std::uint32_t code = key + 8;  // evdev to XKB
  if (down) self.grab_serial_ = serial;
  self.PostKey(code, down);
  // A newer repeating key takes over from the older one, while a key that does not repeat, usually
  // a modifier, leaves the repeat going. Likewise only the release of the repeating key itself
  // ends it.
  if (down && self.keymap_ != nullptr && self.repeat_rate_ > 0 &&
      xkb_keymap_key_repeats(self.keymap_, code) != 0) {
    self.repeat_code_ = code;
    // On the display's own clock, not the event's time, because Wait compares it with its
    // deadlines. A delay of 600 ms adds 600,000,000 ns.
    self.next_repeat_ =
        self.display_.Now() + static_cast<std::uint64_t>(self.repeat_delay_) * kMillisecond;
  } else if (!down && code == self.repeat_code_) {
    self.repeat_code_ = 0;
  }
}

void TWaylandSeat::KeyboardModifiers(void* data, wl_keyboard*, std::uint32_t,
                                     std::uint32_t depressed, std::uint32_t latched,
                                     std::uint32_t locked, std::uint32_t group) {
  auto& self = *static_cast<TWaylandSeat*>(data);
  // The compositor sends the finished masks, so keys are not fed to the state one by one. It gives
  // a single effective layout, passed as the locked one with the other two at 0.
  if (self.state_ != nullptr)
    xkb_state_update_mask(self.state_, depressed, latched, locked, 0, 0, group);
}

void TWaylandSeat::KeyboardRepeatInfo(void* data, wl_keyboard*, std::int32_t rate,
                                      std::int32_t delay) {
  auto& self = *static_cast<TWaylandSeat*>(data);
  // A rate of 0 means no repeat, and KeyboardKey then arms none. Negative values are raised to 0,
  // as the delay is later cast to unsigned and would become huge.
  self.repeat_rate_ = std::max(rate, 0);
  self.repeat_delay_ = std::max(delay, 0);
}

std::optional<std::uint64_t> TWaylandSeat::NextRepeat() const {
  if (repeat_code_ == 0) return std::nullopt;
  return next_repeat_;
}

void TWaylandSeat::Repeat(std::uint64_t now) {
  if (repeat_code_ == 0 || repeat_rate_ <= 0) return;
  // The rate is in keys per second: 25 gives 40,000,000 ns between repeats.
  const std::uint64_t every = 1'000'000'000 / static_cast<std::uint64_t>(repeat_rate_);
  // A loop that was busy for long repeats once, not for every time it missed.
  if (now < next_repeat_) return;
  PostKey(repeat_code_, true);
  // Counting from the due time keeps the rhythm: due at 100 ms, run at 110 ms, every 40 ms, the
  // next is at 140 ms. Run at 500 ms instead, it is set to 500 ms and the missed ones are dropped.
  next_repeat_ = std::max(next_repeat_ + every, now);
}

}  // namespace ui
