// How the guide's programs run without a display, so that a check can build them against the
// installed library and run them anywhere: `program --headless N [out.png]` shows the main
// form on the headless window system, whose virtual clock lets N timer ticks pass at once,
// then reports what the form holds and writes the window as a PNG picture when asked.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ctl/Vantrel.h"
#include "ui/forms/Application.h"
#include "ui/forms/Timer.h"
#include "ui/graphics/Png.h"
#include "ui/headless/HeadlessSystem.h"

// Whether the command line asks for the headless run.
inline bool Headless(int argc, char** argv) {
  return argc > 1 && std::string(argv[1]) == "--headless";
}

// The pixels of the graph's colour in the column of its newest bar, as `window` (the form's
// client area) shows them: at least the one on the zero line when the graph drew its bars.
inline int NewestBarPixels(const ui::TSurface& window, const ctl::TVantrel& graph) {
  const ctl::TVantrelLayout layout = graph.Layout();
  const int x =
      graph.Left() + layout.InnerRect.Left + (layout.ValuesCount - 1) * graph.BetweenSpace();
  const std::uint32_t colour = ui::ColorToPixel(graph.ColorFg());
  int pixels = 0;
  for (int y = graph.Top(); y < graph.Top() + graph.Height(); ++y)
    if (window.Pixel(x, y) == colour) ++pixels;
  return pixels;
}

// Prints what a graph holds and how its newest bar shows; returns the exit code, 0 when the bar
// is there.
inline int ReportNewestBar(const ui::TForm& form, const ctl::TVantrel& graph,
                           const ui::TSurface& window) {
  const int bar = NewestBarPixels(window, graph);
  std::printf("%s: %d values shown, the newest %lld, its bar %d pixels high\n",
              form.Caption().c_str(), graph.ValuesCount(),
              static_cast<long long>(graph.Value(graph.ValuesCount() - 1)), bar);
  return bar > 0 ? 0 : 1;
}

// [run]
// Makes the main form with `make` (Application's CreateForm or CreateNewForm), runs the loop
// until `ticks` of the form's Timer have passed, then reports what `graph` holds while the form
// still exists. Returns the exit code: 0 when the graph drew its newest bar, 2 for a wrong
// command line.
template <class F>
int RunHeadless(int argc, char** argv, F*& form, void (ui::TApplication::*make)(F*&),
                ctl::TVantrel* F::*graph) {
  char* end = nullptr;
  const long ticks = argc > 2 ? std::strtol(argv[2], &end, 10) : 0;
  if (argc < 3 || argc > 4 || *end != '\0' || ticks < 1 || ticks > 100000) {
    std::fprintf(stderr, "usage: %s [--headless TICKS [out.png]]\n", argv[0]);
    return 2;
  }
  ui::THeadlessSystem system;  // the window system, while it lives
  (ui::Application().*make)(form);
  int result = 1;
  // Just after the last tick, once the window shows it.
  const std::uint64_t last = static_cast<std::uint64_t>(ticks) * form->Timer->Interval();
  system.At(last * ui::THeadlessSystem::kMillisecond + 1, [&] {
    result = ReportNewestBar(*form, *(form->*graph), system.MainWindow().pixels);
    ui::Application().Terminate();
  });
  ui::Application().Run();
  if (argc == 4) ui::SavePng(system.MainWindow().pixels, argv[3]);
  return result;
}
// [run]
