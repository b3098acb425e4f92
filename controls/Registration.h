// Registration of the controls for forms: their classes and published properties.
#pragma once

namespace ctl {

// Registers TVantrel and TTileImage with the class library's registry. Needs the standard
// classes (ui::RegisterStandardClasses) registered first.
void RegisterControls();

}  // namespace ctl
