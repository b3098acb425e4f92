// SDL's input events as the class library's messages, and its system cursors as the class
// library's cursor shapes. Internal to the platform layer.
#pragma once

#include <optional>

#include "ui/controls/Control.h"
#include "ui/forms/Input.h"

union SDL_Event;

namespace ui {

// The pointer message of a mouse event (button, motion, wheel); nothing for other events.
std::optional<TPointerMessage> PointerMessage(const SDL_Event& event);
// The key message of a key or text event; nothing for other events and unknown keys.
std::optional<TKeyMessage> KeyMessage(const SDL_Event& event);
// The SDL window a pointer or key event is for (0: none).
unsigned InputWindow(const SDL_Event& event);

// Shows the pointer in `cursor`'s shape: SDL's nearest system cursor, the arrow where it has
// none; crNone hides it. For video drivers other than X11, whose shapes are our own
// (X11Cursors.h).
void ShowCursorShape(TCursor cursor);
// Frees the cursors made; the arrow is shown again.
void FreeCursorShapes();

}  // namespace ui
