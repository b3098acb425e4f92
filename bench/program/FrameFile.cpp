/*
 * Records the main window of a headless run at a steady beat and packs the pictures into one
 * binary file. RecordFrames gives a starting picture and one more per beat; WriteFrameFile stores
 * the first whole and the later ones cut to the given areas.
 */
#include "FrameFile.h"

#include "ToolSupport.h"
#include "ui/forms/Application.h"

namespace bench {
namespace {

// Lowest byte first on any host: 0x01020304 is stored as 04 03 02 01.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutPixels(std::vector<std::uint8_t>& out, const ui::TSurface& s, const ui::TRect& r) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) Put32(out, s.Pixel(x, y));
}

}  // namespace

// Pictures are copied one time unit after each beat, from 1 to count * beat + 1, and the run ends
// one unit after the last, so a count of 8 returns nine.
std::vector<ui::TSurface> RecordFrames(ui::THeadlessSystem& system, std::uint64_t beat, int count) {
  std::vector<ui::TSurface> frames;
  for (int i = 0; i <= count; ++i)
    system.At(i * beat + 1, [&] { frames.push_back(system.MainWindow().pixels); });
  system.At(count * beat + 2, [] { ui::Application().Terminate(); });
  ui::Application().Run();
  return frames;
}

void WriteFrameFile(const std::string& path, const std::vector<ui::TSurface>& frames,
                    const std::vector<ui::TRect>& areas) {
  // There must be at least one frame; the count in the header leaves this first one out.
  const ui::TSurface& first = frames.front();
  std::vector<std::uint8_t> out{'V', 'F', 'R', 'M'};
  for (std::size_t v : {static_cast<std::size_t>(first.Width()),
                        static_cast<std::size_t>(first.Height()), areas.size(), frames.size() - 1})
    Put32(out, static_cast<std::uint32_t>(v));
  for (const ui::TRect& r : areas)
    for (int v : {r.Left, r.Top, r.Right, r.Bottom}) Put32(out, static_cast<std::uint32_t>(v));
  PutPixels(out, first, ui::TRect{0, 0, first.Width(), first.Height()});
  for (std::size_t i = 1; i < frames.size(); ++i)
    for (const ui::TRect& r : areas) PutPixels(out, frames[i], r);
  tools::WriteWholeFile(path, out);
}

int FrameCount(int argc, char** argv) {
  if (argc < 2 || argc > 3) throw tools::EUsage("one output file and an optional count");
  return argc == 3 ? static_cast<int>(tools::ParseNumber(argv[2], "count", 1, 1000)) : 8;
}

}  // namespace bench
