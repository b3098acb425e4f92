// The strip follows the window: the graphs of each row share its width again whenever the
// window is resized (the form's OnResize), hidden graphs left out.
#include <gtest/gtest.h>

#include <span>
#include <string_view>
#include <vector>

#include "FormFile.h"
#include "FormTexts.h"
#include "MonitorForm.h"
#include "Registration.h"
#include "ctl/Vantrel.h"
#include "ui/forms/Application.h"
#include "ui/headless/HeadlessSystem.h"

namespace {

std::vector<ctl::TVantrel*> Graphs(const mon::TMonitorForm& form) {
  std::vector<ctl::TVantrel*> out;
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* g = dynamic_cast<ctl::TVantrel*>(form.Components(i))) out.push_back(g);
  return out;
}

// The visible graphs lie in Left order, `spacing` apart and from both ends of `width`, their
// widths differing by at most one pixel.
void ExpectSpread(const std::vector<ctl::TVantrel*>& graphs, int width, int spacing) {
  int left = spacing, narrowest = width, widest = 0;
  for (const ctl::TVantrel* g : graphs) {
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

TEST(MonitorLayout, TheGraphsShareTheWidthOfTheWindow) {
  ui::THeadlessSystem system;
  mon::RegisterMonitorClasses();
  const std::span<const std::uint8_t> bytes = MonitorFormText();
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  ui::TApplication::SetFormLoader([text](ui::TForm& form) {
    mon::LoadFormText(dynamic_cast<mon::TMonitorForm&>(form), text, false);
  });
  mon::TMonitorForm* form = nullptr;
  ui::Application().CreateForm(form);
  std::vector<ctl::TVantrel*> graphs = Graphs(*form);
  ASSERT_EQ(graphs.size(), 6u);

  system.At(1 * ui::THeadlessSystem::kMillisecond, [&] {
    ExpectSpread(graphs, form->ClientWidth(), 4);
    system.ResizeWindow(1001, 73);
  });
  system.At(2 * ui::THeadlessSystem::kMillisecond, [&] {
    ExpectSpread(graphs, 1001, 4);
    EXPECT_EQ(graphs[0]->Width(), 163);  // (1001 - 7 × 4) / 6 = 162 r 1: the first gets 163
    EXPECT_EQ(graphs[1]->Width(), 162);
    graphs[2]->SetVisible(false);
    form->SetSpacing(10);  // lays the strip out again
    ExpectSpread(graphs, 1001, 10);
    system.ResizeWindow(300, 73);
  });
  system.At(3 * ui::THeadlessSystem::kMillisecond, [&] {
    ExpectSpread(graphs, 300, 10);
    ui::Application().Terminate();
  });
  ui::Application().Run();
}

}  // namespace
