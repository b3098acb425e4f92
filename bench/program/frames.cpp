// Writes the frames the floor program presents: the demonstration's window after each of its
// first ticks, as the headless window system shows it, cut to the areas a tick changes.
//   program_frames out.frames [count]
// The file: "VFRM", then 32-bit little-endian width, height, area count, frame count, each
// area as left, top, right, bottom; then the whole first frame (width x height pixels,
// 0x00RRGGBB), then per frame the pixels of each area, row by row.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "MainForm.h"
#include "MainFormRegistration.h"
#include "ctl/Vantrel.h"
#include "ui/forms/Application.h"
#include "ui/forms/Timer.h"
#include "ui/headless/HeadlessSystem.h"

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutPixels(std::vector<std::uint8_t>& out, const ui::TSurface& s, const ui::TRect& r) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) Put32(out, s.Pixel(x, y));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: program_frames out.frames [count]\n", stderr);
    return 2;
  }
  const int count = argc == 3 ? std::atoi(argv[2]) : 8;
  if (count < 1 || count > 1000) {
    std::fputs("program_frames: count must be 1 to 1000\n", stderr);
    return 2;
  }
  try {
    ui::THeadlessSystem system;
    RegisterDemoClasses();
    TForm1* form = nullptr;
    ui::Application().CreateForm(form);
    std::vector<ui::TRect> areas;
    for (ctl::TVantrel* g : {form->Vantrel1, form->Vantrel2, form->Vantrel3})
      areas.push_back(g->BoundsRect());
    std::vector<ui::TSurface> frames;
    const std::uint64_t tick = form->Timer1->Interval() * ui::THeadlessSystem::kMillisecond;
    for (int i = 0; i <= count; ++i)
      system.At(i * tick + 1, [&] { frames.push_back(system.MainWindow().pixels); });
    system.At(count * tick + 2, [] { ui::Application().Terminate(); });
    ui::Application().Run();

    const ui::TSurface& first = frames.front();
    std::vector<std::uint8_t> out{'V', 'F', 'R', 'M'};
    Put32(out, first.Width());
    Put32(out, first.Height());
    Put32(out, areas.size());
    Put32(out, count);
    for (const ui::TRect& r : areas)
      for (int v : {r.Left, r.Top, r.Right, r.Bottom}) Put32(out, static_cast<std::uint32_t>(v));
    PutPixels(out, first, ui::TRect{0, 0, first.Width(), first.Height()});
    for (int i = 1; i <= count; ++i)
      for (const ui::TRect& r : areas) PutPixels(out, frames[i], r);
    std::FILE* f = std::fopen(argv[1], "wb");
    const bool written = f != nullptr && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (f != nullptr && std::fclose(f) != 0 && written) {
      std::remove(argv[1]);
      std::fprintf(stderr, "program_frames: cannot write %s\n", argv[1]);
      return 1;
    }
    if (!written) {
      if (f != nullptr) std::remove(argv[1]);
      std::fprintf(stderr, "program_frames: cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "program_frames: %s\n", e.what());
    return 1;
  }
  return 0;
}
