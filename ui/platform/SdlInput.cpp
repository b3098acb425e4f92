/*
 * Translates one SDL event at a time into a pointer or key message, and shows cursor shapes
 * through SDL's system cursors. What an event lacks, such as the modifiers of a click or the place
 * of a wheel turn, is read from SDL's current state, so an event is best translated soon after it
 * is taken. An event without a counterpart gives an empty result. The cursors are made on first
 * use and kept in one table for all windows until FreeCursorShapes, which needs SDL's video still
 * running.
 */
#include "SdlInput.h"

#include <SDL.h>

#include <array>

namespace ui {
namespace {

// `buttons` is SDL's bit mask of held buttons, not a button number. The KMOD masks cover the left
// and right keys alike: right Shift with the left button held gives ssShift and ssLeft.
TShiftState Shift(Uint16 mod, Uint32 buttons) {
  TShiftState s;
  if (mod & KMOD_SHIFT) s.Include(ssShift);
  if (mod & KMOD_ALT) s.Include(ssAlt);
  if (mod & KMOD_CTRL) s.Include(ssCtrl);
  if (buttons & SDL_BUTTON_LMASK) s.Include(ssLeft);
  if (buttons & SDL_BUTTON_RMASK) s.Include(ssRight);
  if (buttons & SDL_BUTTON_MMASK) s.Include(ssMiddle);
  return s;
}

TShiftState CurrentShift() {
  return Shift(static_cast<Uint16>(SDL_GetModState()), SDL_GetMouseState(nullptr, nullptr));
}

// Other buttons, such as the side ones, give nothing, and PointerMessage then drops the whole
// event.
std::optional<TMouseButton> Button(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return mbLeft;
    case SDL_BUTTON_RIGHT:
      return mbRight;
    case SDL_BUTTON_MIDDLE:
      return mbMiddle;
    default:
      return std::nullopt;
  }
}

std::optional<std::uint16_t> VirtualKey(SDL_Keycode key) {
  // SDL's letter codes are lower-case ASCII, virtual keys upper-case: SDLK_c is 2 past SDLK_a and
  // gives 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint16_t>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::uint16_t>('0' + (key - SDLK_0));
  // SDL's codes run on without a gap only up to F12; F13 and later end in the default below.
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<std::uint16_t>(VK_F1 + (key - SDLK_F1));
  switch (key) {
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return VK_MENU;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_END:
      return VK_END;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_INSERT:
      return VK_INSERT;
    case SDLK_DELETE:
      return VK_DELETE;
    default:
      // Punctuation and keypad digits end here; what they type can still arrive as SDL_TEXTINPUT.
      return std::nullopt;
  }
}

// The class library's cursors and SDL's nearest.
SDL_SystemCursor SystemCursor(TCursor cursor) {
  switch (cursor) {
    case crCross:
      return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case crIBeam:
      return SDL_SYSTEM_CURSOR_IBEAM;
    case crSize:
    case crSizeAll:
      return SDL_SYSTEM_CURSOR_SIZEALL;
    case crSizeNESW:
      return SDL_SYSTEM_CURSOR_SIZENESW;
    case crSizeNS:
    case crVSplit:
      return SDL_SYSTEM_CURSOR_SIZENS;
    case crSizeNWSE:
      return SDL_SYSTEM_CURSOR_SIZENWSE;
    case crSizeWE:
    case crHSplit:
      return SDL_SYSTEM_CURSOR_SIZEWE;
    case crHourGlass:
    case crSQLWait:
      return SDL_SYSTEM_CURSOR_WAIT;
    case crDrag:
    case crMultiDrag:
      return SDL_SYSTEM_CURSOR_SIZEALL;  // SDL has no drag shape: its move stands in
    case crNoDrop:
    case crNo:
      return SDL_SYSTEM_CURSOR_NO;
    case crAppStart:
      return SDL_SYSTEM_CURSOR_WAITARROW;
    case crHandPoint:
      return SDL_SYSTEM_CURSOR_HAND;
    // crDefault comes here too.
    default:
      return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// Indexed by SDL_SystemCursor and owned here; null means not made yet, or that SDL could not make
// it.
std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> cursors{};

}  // namespace

std::optional<TPointerMessage> PointerMessage(const SDL_Event& event) {
  TPointerMessage m;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const auto button = Button(event.button.button);
      if (!button) return std::nullopt;
      m.action = event.type == SDL_MOUSEBUTTONDOWN ? paDown : paUp;
      m.button = *button;
      m.x = event.button.x;
      m.y = event.button.y;
      m.shift = CurrentShift();
      m.clicks = event.button.clicks;
      // A third quick click counts as double as well; a release does not, though it carries the
      // same count.
      if (m.action == paDown && m.clicks >= 2) m.shift.Include(ssDouble);
      return m;
    }
    case SDL_MOUSEMOTION:
      m.action = paMove;
      m.x = event.motion.x;
      m.y = event.motion.y;
      // The motion event has its own button state, but no modifiers.
      m.shift = Shift(static_cast<Uint16>(SDL_GetModState()), event.motion.state);
      return m;
    case SDL_MOUSEWHEEL:
      m.action = paWheel;
      SDL_GetMouseState(&m.x, &m.y);
      // With the direction flipped SDL reports the opposite sign, undone here: a flipped -1
      // becomes 1. A purely sideways turn still gives a message, with wheel 0.
      m.wheel = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      m.shift = CurrentShift();
      return m;
    case SDL_WINDOWEVENT:
      // Leaving is the one window event that is a pointer message; x and y keep their initial
      // values.
      if (event.window.event != SDL_WINDOWEVENT_LEAVE) return std::nullopt;
      m.action = paLeave;
      m.shift = CurrentShift();
      return m;
    default:
      return std::nullopt;
  }
}

std::optional<TKeyMessage> KeyMessage(const SDL_Event& event) {
  TKeyMessage m;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key repeats SDL_KEYDOWN, and each repeat becomes another kaDown.
      const auto key = VirtualKey(event.key.keysym.sym);
      if (!key) return std::nullopt;
      m.action = event.type == SDL_KEYDOWN ? kaDown : kaUp;
      m.key = *key;
      // The modifiers are those stored with the key event; the buttons are read now.
      m.shift = Shift(event.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr));
      return m;
    }
    case SDL_TEXTINPUT:
      m.action = kaText;
      m.text = event.text.text;
      m.shift = CurrentShift();
      return m;
    default:
      return std::nullopt;
  }
}

unsigned InputWindow(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID;
    case SDL_MOUSEMOTION:
      return event.motion.windowID;
    case SDL_MOUSEWHEEL:
      return event.wheel.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID;
    case SDL_TEXTINPUT:
      return event.text.windowID;
    case SDL_WINDOWEVENT:
      // Answers for window events of every kind, not just the leave.
      return event.window.windowID;
    default:
      return 0;
  }
}

void ShowCursorShape(TCursor cursor) {
  if (cursor == crNone) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  const SDL_SystemCursor id = SystemCursor(cursor);
  // After a failure the entry stays null: the shape shown before remains, and the next call tries
  // again.
  if (cursors[id] == nullptr) cursors[id] = SDL_CreateSystemCursor(id);
  if (cursors[id] != nullptr) SDL_SetCursor(cursors[id]);
  // Undoes the hiding by an earlier crNone.
  SDL_ShowCursor(SDL_ENABLE);
}

void FreeCursorShapes() {
  // Set first, so that none of the cursors freed below is the one in use.
  SDL_SetCursor(SDL_GetDefaultCursor());
  for (SDL_Cursor*& c : cursors) {
    if (c != nullptr) SDL_FreeCursor(c);
    // Lets ShowCursorShape make the cursor anew, and makes a second call harmless.
    c = nullptr;
  }
}

}  // namespace ui
