// The frames the floor program presents, precomputed from the headless window system: a
// program's window at a beat, cut to the areas that change.
//
// The file: "VFRM", then 32-bit little-endian width, height, area count, frame count, each
// area as left, top, right, bottom; then the whole first frame (width x height pixels,
// 0x00RRGGBB), then per frame the pixels of each area, row by row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"
#include "ui/headless/HeadlessSystem.h"

namespace bench {

// The main window's pixels at 0, `beat`, 2 × `beat`, ... `count` × `beat` (each just after the
// timers due then), while the loop runs the application's main form; then the loop ends.
std::vector<ui::TSurface> RecordFrames(ui::THeadlessSystem& system, std::uint64_t beat, int count);

// Writes `frames` (the first whole, the others' `areas`) to `path` in the format above, whole
// or not at all.
void WriteFrameFile(const std::string& path, const std::vector<ui::TSurface>& frames,
                    const std::vector<ui::TRect>& areas);

// The frame count of a generator's command line ([count], 1 to 1000, default 8).
int FrameCount(int argc, char** argv);

}  // namespace bench
