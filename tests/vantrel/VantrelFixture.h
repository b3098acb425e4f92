// A parent window that counts repaint requests, with a graph placed on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "VantrelProbe.h"
#include "ctl/Vantrel.h"
#include "ui/controls/Control.h"

namespace vantrel_test {

class CountingParent : public ui::TWinControl {
 public:
  CountingParent() : ui::TWinControl(nullptr) { SetBounds(0, 0, 400, 300); }
  void InvalidateRect(const ui::TRect& area) override {
    ++invalidations;
    ui::TWinControl::InvalidateRect(area);
  }
  int invalidations = 0;
};

class GraphTest : public ::testing::Test {
 protected:
  GraphTest() : parent(std::make_unique<CountingParent>()) {
    graph = new ctl::TVantrel(parent.get());
    graph->SetName("Vantrel1");
    graph->SetParent(parent.get());
    Reset();
  }

  // Forgets what happened so far.
  void Reset() {
    parent->invalidations = 0;
    drawings = ctl::TVantrelProbe::Drawings(*graph);
  }
  int Invalidations() const { return parent->invalidations; }
  int NewDrawings() const {
    return static_cast<int>(ctl::TVantrelProbe::Drawings(*graph) - drawings);
  }

  // Draws once through a setter that always draws, so that the layout follows the size.
  void DrawNow() { graph->SetShowLine(graph->ShowLine()); }

  std::unique_ptr<CountingParent> parent;
  ctl::TVantrel* graph = nullptr;  // owned by the parent
  std::uint64_t drawings = 0;
};

}  // namespace vantrel_test
