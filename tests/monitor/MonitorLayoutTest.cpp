// The strip follows the window: the graphs of each row share its width again whenever the
// window is resized (the form's OnResize), hidden graphs left out. The hint over a graph names
// the source and the value of the bar under the pointer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "FormFile.h"
#include "FormTexts.h"
#include "MonitorForm.h"
#include "ProcFixture.h"
#include "Registration.h"
#include "Sampler.h"
#include "monitor/graphs/ScaledVantrel.h"
#include "monitor/graphs/SeriesView.h"
#include "ui/forms/Application.h"
#include "ui/headless/HeadlessSystem.h"

namespace {

std::vector<ui::TControl*> Graphs(const mon::TMonitorForm& form) {
  std::vector<ui::TControl*> out;
  for (int i = 0; i < form.ControlCount(); ++i)
    if (mon::IsGraph(*form.Controls(i))) out.push_back(form.Controls(i));
  return out;
}

// The visible graphs lie in Left order, `spacing` apart and from both ends of `width`, their
// widths differing by at most one pixel.
void ExpectSpread(const std::vector<ui::TControl*>& graphs, int width, int spacing) {
  int left = spacing, narrowest = width, widest = 0;
  for (const ui::TControl* g : graphs) {
    if (!g->Visible()) continue;
    EXPECT_EQ(g->Left(), left) << g->Name();
    EXPECT_EQ(g->Top(), 4) << g->Name();
    left += g->Width() + spacing;
    narrowest = std::min(narrowest, g->Width());
    widest = std::max(widest, g->Width());
  }
  EXPECT_EQ(left, width) << "the last graph ends a spacing before the edge";
  EXPECT_LE(widest - narrowest, 1);
}

// The built-in /proc strip, made by the application on the headless system.
mon::TMonitorForm* CreateStrip() {
  mon::RegisterMonitorClasses();
  const std::span<const std::uint8_t> bytes = MonitorFormText();
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  ui::TApplication::SetFormLoader([text](ui::TForm& form) {
    mon::LoadFormText(dynamic_cast<mon::TMonitorForm&>(form), text, false);
  });
  mon::TMonitorForm* form = nullptr;
  ui::Application().CreateForm(form);
  return form;
}

TEST(MonitorLayout, TheGraphsShareTheWidthOfTheWindow) {
  ui::THeadlessSystem system;
  mon::TMonitorForm* form = CreateStrip();
  std::vector<ui::TControl*> graphs = Graphs(*form);
  ASSERT_EQ(graphs.size(), 5u);

  system.At(1 * ui::THeadlessSystem::kMillisecond, [&] {
    ExpectSpread(graphs, form->ClientWidth(), 4);
    system.ResizeWindow(1001, 88);
  });
  system.At(2 * ui::THeadlessSystem::kMillisecond, [&] {
    ExpectSpread(graphs, 1001, 4);
    EXPECT_EQ(graphs[1]->Width(), 196);  // (1001 - 6 × 4) / 5 = 195 r 2: the first two get 196
    EXPECT_EQ(graphs[2]->Width(), 195);
    graphs[2]->SetVisible(false);
    form->SetSpacing(10);  // lays the strip out again
    ExpectSpread(graphs, 1001, 10);
    system.ResizeWindow(300, 88);
  });
  system.At(3 * ui::THeadlessSystem::kMillisecond, [&] {
    ExpectSpread(graphs, 300, 10);
    ui::Application().Terminate();
  });
  ui::Application().Run();
}

TEST(MonitorWindow, StaysOnTopWhenAsked) {
  ui::THeadlessSystem system;
  mon::TMonitorForm* form = CreateStrip();
  system.At(1 * ui::THeadlessSystem::kMillisecond, [&] {
    EXPECT_FALSE(system.MainWindow().on_top);
    form->SetFormStyle(ui::fsStayOnTop);  // what --on-top does
    EXPECT_TRUE(system.MainWindow().on_top);
    ui::Application().Terminate();
  });
  ui::Application().Run();
}

// A sampler of the strip on the fixture of a real machine's files, on the system's clock.
mon::TSampler* StartSampler(ui::THeadlessSystem& system, mon::TMonitorForm& form) {
  mon::TSamplerOptions options;
  options.proc_root = monitor_test::FixtureSet("linux-7.3");
  options.clock = [&system] { return system.Now() / ui::THeadlessSystem::kMillisecond; };
  auto* sampler = new mon::TSampler(&ui::Application(), std::move(options));
  sampler->Attach(form);
  return sampler;
}

TEST(MonitorHint, NamesTheSourceAndTheValueUnderThePointer) {
  constexpr std::uint64_t kMs = ui::THeadlessSystem::kMillisecond;
  ui::THeadlessSystem system;
  mon::TMonitorForm* form = CreateStrip();
  StartSampler(system, *form);
  const auto* memory = dynamic_cast<const mon::TScaledVantrel*>(Graphs(*form)[1]);
  ASSERT_NE(memory, nullptr);
  std::string newest, older;
  // Five samples; then the pointer goes over the newest bar, and over the one before it.
  system.At(4000 * kMs + 1, [&] {
    // The bars stand 1 + i × BetweenSpace pixels into the graph, the newest last.
    const int x = memory->Left() + 1 + (memory->ValuesCount() - 1) * memory->BetweenSpace();
    ui::TPointerMessage move;
    move.action = ui::paMove;
    move.x = x;
    move.y = 30;
    system.Pointer(move);
    newest = memory->Hint();
    move.x -= memory->BetweenSpace();
    system.Pointer(move);
    older = memory->Hint();
  });
  system.At(6000 * kMs, [&] { ui::Application().Terminate(); });
  ui::Application().Run();
  EXPECT_EQ(newest, "memory, mem: 551 MiB, now");
  EXPECT_EQ(older, "memory, mem: 551 MiB, 1 s ago");
  ASSERT_FALSE(system.Windows().empty());
  EXPECT_EQ(system.Windows().back().kind, ui::owHint);
}

// The form read again gets new graphs, each with the samples its binding's graph had; the
// sources go on as they were.
TEST(MonitorSampling, AFormReadAgainKeepsTheHistory) {
  constexpr std::uint64_t kMs = ui::THeadlessSystem::kMillisecond;
  ui::THeadlessSystem system;
  mon::TMonitorForm* form = CreateStrip();
  mon::TSampler* sampler = StartSampler(system, *form);
  const std::span<const std::uint8_t> bytes = MonitorFormText();
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<int> before, after;
  auto sizes = [&](std::vector<int>& out) {
    for (ui::TControl* g : Graphs(*form))
      out.push_back(dynamic_cast<mon::TSeriesView&>(*g).History().Size());
  };
  system.At(4500 * kMs, [&] {
    sizes(before);
    sampler->Detach();
    while (form->ComponentCount() > 0) delete form->Components(form->ComponentCount() - 1);
    mon::LoadFormText(*form, text, false);
    sampler->Attach(*form);
    sizes(after);
    ui::Application().Terminate();
  });
  ui::Application().Run();
  EXPECT_EQ(before, (std::vector<int>{5, 5, 5, 5, 5}));
  EXPECT_EQ(after, before);
}

// A stream that falls silent says so on its graphs until its next line; one that ended says
// that, and keeps what it showed.
TEST(MonitorSampling, AStreamSaysOnItsGraphsThatItFellSilentOrEnded) {
  constexpr std::uint64_t kMs = ui::THeadlessSystem::kMillisecond;
  ui::THeadlessSystem system;
  mon::RegisterMonitorClasses();
  const std::span<const std::uint8_t> bytes = InputFormText();
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  ui::TApplication::SetFormLoader(
      [text](ui::TForm& f) { mon::LoadFormText(dynamic_cast<mon::TMonitorForm&>(f), text, true); });
  mon::TMonitorForm* form = nullptr;
  ui::Application().CreateForm(form);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  mon::TSamplerOptions options;
  options.input = std::make_unique<mon::TStreamSource>("stdin", fds[0]);
  options.clock = [&system] { return system.Now() / kMs; };
  mon::TSampler* sampler = new mon::TSampler(&ui::Application(), std::move(options));
  sampler->Attach(*form);
  const auto* graph = dynamic_cast<const mon::TScaledVantrel*>(Graphs(*form)[0]);
  ASSERT_NE(graph, nullptr);
  auto write = [&](const char* line) {
    ASSERT_EQ(::write(fds[1], line, std::strlen(line)), static_cast<ssize_t>(std::strlen(line)));
  };
  write("1 2\n");
  std::vector<mon::TDataState> states;
  system.At(500 * kMs, [&] { states.push_back(graph->DataState()); });
  system.At(5000 * kMs, [&] {
    states.push_back(graph->DataState());
    write("3 4\n");
  });
  system.At(5500 * kMs, [&] {
    states.push_back(graph->DataState());
    ::close(fds[1]);
  });
  system.At(6500 * kMs, [&] {
    states.push_back(graph->DataState());
    ui::Application().Terminate();
  });
  ui::Application().Run();
  ::close(fds[0]);
  EXPECT_EQ(states,
            (std::vector<mon::TDataState>{mon::dsLive, mon::dsNoData, mon::dsLive, mon::dsEnded}));
}

// Without a place of its own and without a window manager, the window goes to the screen's top
// left corner.
TEST(MonitorWindow, WithoutAPlaceTheSystemPlacesTheWindow) {
  ui::THeadlessSystem system;
  mon::TMonitorForm* form = CreateStrip();
  EXPECT_EQ(form->Position(), ui::poDefaultPosOnly);
  system.At(1, [&] {
    EXPECT_EQ(system.MainWindow().client.Left, ui::TForm::kFrameBorder);
    EXPECT_EQ(system.MainWindow().client.Top, ui::TForm::kClientTop);
    EXPECT_EQ(form->Left(), 0);
    ui::Application().Terminate();
  });
  ui::Application().Run();
}

TEST(MonitorSampling, SourcesOfOneIntervalAreShownInOnePresent) {
  constexpr std::uint64_t kMs = ui::THeadlessSystem::kMillisecond;
  ui::THeadlessSystem system;
  mon::TMonitorForm* form = CreateStrip();
  mon::TSampler* sampler = StartSampler(system, *form);
  ASSERT_EQ(sampler->Sources().size(), 5u);
  system.At(10'500 * kMs, [&] { ui::Application().Terminate(); });
  ui::Application().Run();
  // After the first frame, one present a second: all five sources in the same round.
  std::vector<std::uint64_t> seconds;
  for (const auto& present : system.Presents())
    if (present.time >= 500 * kMs) seconds.push_back(present.time / (1000 * kMs));
  EXPECT_EQ(seconds, (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

}  // namespace
