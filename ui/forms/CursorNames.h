/// @file
/// The desktop's standard names of the class library's pointer shapes, as cursor themes name
/// them (with the older names some themes still use), for the window systems that take the
/// shapes from the desktop's cursor theme.
#pragma once

#include <array>

#include "ui/controls/Cursors.h"

namespace ui {

/// The names of one shape in the order to look for them; the unused ones are null.
using TCursorNames = std::array<const char*, 3>;

/// The names of `cursor`'s shape: the arrow's for crDefault, crNone and the cursors the class
/// library does not name.
const TCursorNames& CursorNames(TCursor cursor);

}  // namespace ui
