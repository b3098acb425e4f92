/// @file
/// Registration of the class library's own classes for forms, and the names of its
/// enumerations.
#pragma once

#include "ui/streaming/ClassRegistry.h"

namespace ui {

/// Registers the class library's classes for forms: components, controls, forms, timers, fonts,
/// pens, brushes and pictures. Call once at start-up, before any form is created; calling it
/// again registers the same classes afresh. It also installs the form loader that
/// TApplication::CreateForm uses: the form's description found by its class name
/// (RegisterFormResource), in the binary stream or the text form.
void RegisterStandardClasses();

///@{
/// The names that forms use for the values of one of the class library's enumerations.
extern const TIdentTable kAlignNames;
extern const TIdentTable kCursorNames;
extern const TIdentTable kCharsetNames;
extern const TIdentTable kFontStyleNames;
extern const TIdentTable kPanelBevelNames;
///@}

}  // namespace ui
