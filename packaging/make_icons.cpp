// Writes the desktop icons of the two programs that have a desktop entry, as PNG files:
//   make_icons demo.png monitor.png
// The demonstration's is its window icon (demo/gen/Icon.cpp); the monitor's is a strip of
// three small graphs, as its window shows them.
#include <cstdio>
#include <exception>

#include "Icon.h"
#include "ui/graphics/Icon.h"
#include "ui/graphics/Png.h"
#include "ui/graphics/Surface.h"

namespace {

constexpr int kSize = 32;

ui::TSurface DemoIcon() {
  const ui::TIconImage icon = ui::ReadIcon(demo_gen::IconFile(), kSize);
  ui::TSurface s(icon.Width, icon.Height);
  for (int y = 0; y < icon.Height; ++y)
    for (int x = 0; x < icon.Width; ++x)
      s.Row(y)[x] = icon.Pixels[static_cast<std::size_t>(y * icon.Width + x)] & 0xFFFFFF;
  return s;
}

ui::TSurface MonitorIcon() {
  constexpr std::uint32_t kPanel = 0xC0C0C0, kLight = 0xFFFFFF, kDark = 0x808080, kBlack = 0;
  constexpr std::uint32_t kColors[] = {0x00C000, 0xFF4040, 0x4080FF};
  ui::TSurface s(kSize, kSize, kPanel);
  // Three graphs 26 x 8, lowered, on the panel, with bars of a few values each.
  constexpr int kBars[3][8] = {
      {2, 4, 3, 6, 5, 7, 4, 6}, {5, 3, 4, 2, 3, 1, 2, 3}, {1, 2, 4, 7, 6, 3, 2, 5}};
  for (int g = 0; g < 3; ++g) {
    const int top = 2 + g * 10, left = 3, width = 26, height = 8;
    for (int y = top - 1; y <= top + height; ++y)
      for (int x = left - 1; x <= left + width; ++x) {
        const bool edge_dark = y == top - 1 || x == left - 1;
        const bool edge_light = y == top + height || x == left + width;
        s.Row(y)[x] = edge_dark ? kDark : edge_light ? kLight : kBlack;
      }
    for (int b = 0; b < 8; ++b)
      for (int x = left + 1 + b * 3; x < left + 3 + b * 3; ++x)
        for (int y = top + height - kBars[g][b]; y < top + height; ++y) s.Row(y)[x] = kColors[g];
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_icons demo.png monitor.png\n", stderr);
    return 2;
  }
  try {
    ui::SavePng(DemoIcon(), argv[1]);
    ui::SavePng(MonitorIcon(), argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
