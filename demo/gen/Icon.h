// The application icon: one 32 x 32 image with 16 colours, a small bar graph on a raised
// panel, as an ICO file.
#pragma once

#include <cstdint>
#include <vector>

namespace demo_gen {

// 32 x 32 palette indexes (0..15), top row first.
std::vector<std::uint8_t> IconPixels();
// The ICO file: directory, one entry, the 4-bit bitmap with its AND mask (766 bytes).
std::vector<std::uint8_t> IconFile();

}  // namespace demo_gen
