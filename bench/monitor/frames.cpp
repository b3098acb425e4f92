// Writes frames for the floor program (bench/program) from the monitor's built-in strip: its
// window after each of its first samples of /proc, as the headless window system shows it,
// cut to the graph areas, in the floor's file format (bench/program/FrameFile.h).
//   monitor_frames out.frames [count]
#include <cstdint>
#include <vector>

#include "FormFile.h"
#include "FormTexts.h"
#include "FrameFile.h"
#include "MonitorForm.h"
#include "Registration.h"
#include "Sampler.h"
#include "ToolSupport.h"
#include "ui/forms/Application.h"
#include "ui/headless/HeadlessSystem.h"

int main(int argc, char** argv) {
  return tools::RunTool("monitor_frames", "usage: monitor_frames out.frames [count]", [&] {
    const int count = bench::FrameCount(argc, argv);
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
    (new mon::TSampler(&ui::Application(), std::move(options)))->Attach(*form);
    std::vector<ui::TRect> areas;
    for (int i = 0; i < form->ControlCount(); ++i)
      if (mon::IsGraph(*form->Controls(i))) areas.push_back(form->Controls(i)->BoundsRect());
    bench::WriteFrameFile(argv[1], bench::RecordFrames(system, 1000 * kMs, count), areas);
  });
}
