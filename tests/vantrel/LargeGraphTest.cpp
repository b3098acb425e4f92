// A graph's own bitmap is limited by nothing but the surface's limit: graphs far larger than
// any picture file may ask for draw.
#include <gtest/gtest.h>

#include <memory>

#include "VantrelProbe.h"
#include "ctl/Vantrel.h"
#include "ui/controls/Control.h"

namespace {

TEST(LargeGraph, GraphsOf20000PixelsDraw) {
  struct Case {
    const char* name;
    int width, height;
    std::uint8_t between;
  };
  for (const Case& c : {Case{"wide", 20000, 65, 20}, Case{"tall", 88, 20000, 3}}) {
    SCOPED_TRACE(c.name);
    ui::TWinControl parent(nullptr);
    parent.SetBounds(0, 0, c.width + 10, c.height + 10);
    auto* graph = new ctl::TVantrel(&parent);
    graph->SetParent(&parent);
    graph->SetBounds(5, 5, c.width, c.height);
    graph->SetBetweenSpace(c.between);
    graph->SetColorBg(ui::clBlack);
    graph->SetColorFg(ui::clWhite);
    const std::uint64_t drawings = ctl::TVantrelProbe::Drawings(*graph);
    EXPECT_NO_THROW(graph->AddValue(100));
    EXPECT_EQ(ctl::TVantrelProbe::Drawings(*graph), drawings + 1);
    EXPECT_EQ(graph->Width(), c.width);
    // The newest bar, at the top of its range, reaches the row under the bevel.
    const int x = 1 + (graph->ValuesCount() - 1) * c.between;
    EXPECT_EQ(parent.Surface().Pixel(5 + x, 5 + 1), 0xFFFFFFu);
    EXPECT_EQ(parent.Surface().Pixel(5 + x + 1, 5 + 1), 0x000000u);
  }
}

}  // namespace
