/// @file
/// Registration of the controls for forms: their classes and published properties.
#pragma once

/// The two controls: the scrolling value graph TVantrel and the tile strip TTileImage.
namespace ctl {

/// Registers TVantrel and TTileImage with the class library's registry. Needs the standard
/// classes (ui::RegisterStandardClasses) registered first.
void RegisterControls();

}  // namespace ctl
