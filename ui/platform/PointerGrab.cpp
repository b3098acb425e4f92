/*
 * Holds a core-protocol pointer grab over xcb and turns the button and motion events it brings
 * into pointer messages. The connection is opened once and kept from one grab to the next, while
 * active_ tells whether a grab is held and gates Release, Descriptor and Read. A caller grabs,
 * waits on the descriptor, reads what has come and releases.
 */
#include "PointerGrab.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace ui {
namespace {

// xcb allocates replies and events with malloc, so they must go back through free, not delete.
struct TFree {
  void operator()(void* p) const { std::free(p); }
};

// The keys and buttons of a core event's state, with `button` held or not from now on.
TShiftState Shift(std::uint16_t state) {
  TShiftState s;
  if (state & XCB_MOD_MASK_SHIFT) s.Include(ssShift);
  if (state & XCB_MOD_MASK_CONTROL) s.Include(ssCtrl);
  if (state & XCB_MOD_MASK_1) s.Include(ssAlt);
  if (state & XCB_BUTTON_MASK_1) s.Include(ssLeft);
  if (state & XCB_BUTTON_MASK_2) s.Include(ssMiddle);
  if (state & XCB_BUTTON_MASK_3) s.Include(ssRight);
  return s;
}

}  // namespace

TPointerGrab::~TPointerGrab() {
  if (connection_ != nullptr) xcb_disconnect(connection_);
}

bool TPointerGrab::Grab(std::uint32_t window) {
  if (connection_ == nullptr) connection_ = xcb_connect(display_.c_str(), nullptr);
  // xcb_connect returns an object even when it fails, so only this check tells.
  if (xcb_connection_has_error(connection_)) return false;
  const std::uint16_t mask =
      XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
  const auto cookie = xcb_grab_pointer(connection_, 0, window, mask, XCB_GRAB_MODE_ASYNC,
                                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
  const std::unique_ptr<xcb_grab_pointer_reply_t, TFree> reply(
      xcb_grab_pointer_reply(connection_, cookie, nullptr));
  active_ = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
  return active_;
}

void TPointerGrab::Release() {
  if (!active_) return;
  active_ = false;
  xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
  // xcb buffers requests; without the flush the server might not hear of the ungrab.
  xcb_flush(connection_);
  // What came before the release was meant for the grab.
  while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) std::free(e);
}

int TPointerGrab::Descriptor() const {
  return active_ ? xcb_get_file_descriptor(connection_) : -1;
}

void TPointerGrab::Read(const std::function<void(const TPointerMessage&, TPoint screen)>& deliver) {
  if (!active_) return;
  // `deliver` may call Release, which clears active_ and so ends the loop.
  while (active_) {
    const std::unique_ptr<xcb_generic_event_t, TFree> event(xcb_poll_for_event(connection_));
    if (event == nullptr) break;
    TPointerMessage m;
    TPoint at;
    // The top bit only marks events sent by another client.
    switch (event->response_type & 0x7F) {
      case XCB_BUTTON_PRESS:
      case XCB_BUTTON_RELEASE: {
        const auto* b = reinterpret_cast<const xcb_button_press_event_t*>(event.get());
        at = TPoint{b->root_x, b->root_y};
        const bool down = (event->response_type & 0x7F) == XCB_BUTTON_PRESS;
        m.shift = Shift(b->state);
        // A wheel notch comes as a press and release of button 4 or 5; only the press counts, so 4
        // gives one message with wheel 1.
        if (b->detail == 4 || b->detail == 5) {
          if (!down) continue;
          m.action = paWheel;
          m.wheel = b->detail == 4 ? 1 : -1;
          break;
        }
        if (b->detail < 1 || b->detail > 3) continue;
        m.action = down ? paDown : paUp;
        m.button = b->detail == 1 ? mbLeft : b->detail == 2 ? mbMiddle : mbRight;
        // The event's state is from just before it: a left press arrives without ssLeft, its
        // release still with it.
        if (down)
          m.shift.Include(HeldState(m.button));
        else
          m.shift.Exclude(HeldState(m.button));
        break;
      }
      case XCB_MOTION_NOTIFY: {
        const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(event.get());
        at = TPoint{motion->root_x, motion->root_y};
        m.action = paMove;
        m.shift = Shift(motion->state);
        break;
      }
      default:
        continue;
    }
    deliver(m, at);
  }
  // A null event means an empty queue or a lost connection alike.
  if (xcb_connection_has_error(connection_)) active_ = false;
}

}  // namespace ui
