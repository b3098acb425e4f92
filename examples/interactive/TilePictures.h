// The tile strip's pictures, drawn with a bitmap's canvas: each repeats without a seam and is
// light, so that the graphs on the strip stay easy to read.
#pragma once

#include <memory>
#include <vector>

#include "ui/graphics/Bitmap.h"

// Checks, bricks and diagonal stripes, in that order.
std::vector<std::unique_ptr<ui::TBitmap>> MakeTilePictures();
