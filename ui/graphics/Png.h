/// @file
/// Writing PNG files (8-bit RGB), for snapshots and for pictures of failed tests.
#pragma once

#include <string>

#include "ui/graphics/Surface.h"

namespace ui {

class TBitmap;

/// Writes the pixels as an 8-bit RGB PNG. Raises rtl::EInOutError naming the path when the file
/// cannot be created or written, and rtl::EInvalidGraphic for an empty surface.
void SavePng(const TSurface& pixels, const std::string& path);
/// The same for a bitmap's pixels.
void SavePng(const TBitmap& bitmap, const std::string& path);

}  // namespace ui
