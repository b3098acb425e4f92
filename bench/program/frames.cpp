// Writes the frames the floor program presents (FrameFile.h): the demonstration's window after
// each of its first ticks, cut to the areas a tick changes.
//   program_frames out.frames [count]
#include "FrameFile.h"
#include "MainForm.h"
#include "MainFormRegistration.h"
#include "ToolSupport.h"
#include "ctl/Vantrel.h"
#include "ui/forms/Application.h"
#include "ui/forms/Timer.h"

int main(int argc, char** argv) {
  return tools::RunTool("program_frames", "usage: program_frames out.frames [count]", [&] {
    const int count = bench::FrameCount(argc, argv);
    ui::THeadlessSystem system;
    RegisterDemoClasses();
    TForm1* form = nullptr;
    ui::Application().CreateForm(form);
    std::vector<ui::TRect> areas;
    for (ctl::TVantrel* g : {form->Vantrel1, form->Vantrel2, form->Vantrel3})
      areas.push_back(g->BoundsRect());
    const std::uint64_t tick = form->Timer1->Interval() * ui::THeadlessSystem::kMillisecond;
    bench::WriteFrameFile(argv[1], bench::RecordFrames(system, tick, count), areas);
  });
}
