// Writes frames for the floor program (bench/program) from the monitor's built-in strip: its
// window after each of its first samples of /proc, as the headless window system shows it,
// cut to the six graph areas, in the floor's file format (see bench/program/frames.cpp).
//   monitor_frames out.frames [count]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <vector>

#include "FormFile.h"
#include "FormTexts.h"
#include "MonitorForm.h"
#include "Registration.h"
#include "Sampler.h"
#include "ctl/Vantrel.h"
#include "ui/forms/Application.h"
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
  const int count = argc == 3 ? std::atoi(argv[2]) : 8;
  if (argc < 2 || argc > 3 || count < 1 || count > 1000) {
    std::fputs("usage: monitor_frames out.frames [count: 1 to 1000]\n", stderr);
    return 2;
  }
  try {
    constexpr std::uint64_t kMs = ui::THeadlessSystem::kMillisecond;
    ui::THeadlessSystem system;
    mon::RegisterMonitorClasses();
    const auto text = MonitorFormText();
    ui::TApplication::SetFormLoader([&](ui::TForm& form) {
      mon::LoadFormText(dynamic_cast<mon::TMonitorForm&>(form),
                        {reinterpret_cast<const char*>(text.data()), text.size()}, false);
    });
    mon::TMonitorForm* form = nullptr;
    ui::Application().CreateForm(form);
    mon::TSamplerOptions options;
    options.clock = [&system] { return system.Now() / kMs; };
    (new mon::TSampler(*form, std::move(options)))->Start();
    std::vector<ui::TRect> areas;
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* g = dynamic_cast<ctl::TVantrel*>(form->Components(i)))
        areas.push_back(g->BoundsRect());
    std::vector<ui::TSurface> frames;
    for (int i = 0; i <= count; ++i)
      system.At(i * 1000 * kMs + 1, [&] { frames.push_back(system.MainWindow().pixels); });
    system.At(count * 1000 * kMs + 2, [] { ui::Application().Terminate(); });
    ui::Application().Run();

    const ui::TSurface& first = frames.front();
    std::vector<std::uint8_t> out{'V', 'F', 'R', 'M'};
    for (std::uint32_t v : {first.Width(), first.Height(), static_cast<int>(areas.size()), count})
      Put32(out, v);
    for (const ui::TRect& r : areas)
      for (int v : {r.Left, r.Top, r.Right, r.Bottom}) Put32(out, static_cast<std::uint32_t>(v));
    PutPixels(out, first, ui::TRect{0, 0, first.Width(), first.Height()});
    for (int i = 1; i <= count; ++i)
      for (const ui::TRect& r : areas) PutPixels(out, frames[i], r);
    std::ofstream f(argv[1], std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!f.flush()) {
      std::fprintf(stderr, "monitor_frames: cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "monitor_frames: %s\n", e.what());
    return 1;
  }
  return 0;
}
