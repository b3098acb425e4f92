/*
 * Spreads the graphs of a strip over the width of their rows. A resize and a new spacing both end
 * in LayOut, which sorts the visible controls into rows and graphs, matches them by height and
 * sets each graph's left edge and width.
 */
#include "MonitorForm.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ctl/Vantrel.h"
#include "monitor/graphs/SeriesView.h"
#include "rtl/Exceptions.h"

namespace mon {

namespace {

constexpr std::int32_t kMaxSpacing = 1000;

}  // namespace

bool IsGraph(const ui::TControl& control) {
  return dynamic_cast<const ctl::TVantrel*>(&control) != nullptr ||
         dynamic_cast<const TSeriesView*>(&control) != nullptr;
}

TMonitorForm::TMonitorForm(ui::TComponent* owner) : TForm(owner) {}

void TMonitorForm::SetSpacing(std::int32_t value) {
  if (value < 0 || value > kMaxSpacing)
    throw rtl::EReadError("spacing " + std::to_string(value) + " out of range 0 to " +
                          std::to_string(kMaxSpacing));
  // An unchanged value leaves the places as they are, without a layout.
  if (value == spacing_) return;
  spacing_ = value;
  LayOut();
}

void TMonitorForm::FormResize(ui::TObject* /*sender*/) {
  LayOut();
}

void TMonitorForm::LayOut() {
  std::vector<ui::TControl*> rows;
  std::vector<ui::TControl*> graphs;
  for (int i = 0; i < ControlCount(); ++i) {
    ui::TControl* c = Controls(i);
    if (!c->Visible()) continue;
    if (IsGraph(*c))
      graphs.push_back(c);
    else if (c->Align() == ui::alTop)
      rows.push_back(c);
  }
  std::vector<ui::TControl*> row;
  for (const ui::TControl* r : rows) {
    row.clear();
    for (ui::TControl* g : graphs) {
      // The bottom edge is exclusive, so a graph whose middle falls on the border of two adjoining
      // rows belongs to the lower one only.
      const std::int64_t middle = std::int64_t{g->Top()} + g->Height() / 2;
      if (middle >= r->Top() && middle < std::int64_t{r->Top()} + r->Height()) row.push_back(g);
    }
    if (row.empty()) continue;
    std::stable_sort(row.begin(), row.end(), [](const ui::TControl* a, const ui::TControl* b) {
      return a->Left() < b->Left();
    });
    const std::int64_t n = static_cast<std::int64_t>(row.size());
    // At least one pixel for each graph, even where the spacing uses up the row; the graphs then
    // run past its right end.
    const std::int64_t room =
        std::max<std::int64_t>(n, std::int64_t{r->Width()} - std::int64_t{spacing_} * (n + 1));
    std::int64_t left = std::int64_t{r->Left()} + spacing_;
    for (std::int64_t i = 0; i < n; ++i) {
      // Three graphs in a row 401 wide with spacing 4 share 401 - 16 = 385 pixels as 129, 128 and
      // 128, at 4, 137 and 269 from the row's left.
      const std::int64_t width = room / n + (i < room % n ? 1 : 0);
      ui::TControl* g = row[static_cast<std::size_t>(i)];
      g->SetBounds(static_cast<int>(left), g->Top(), static_cast<int>(width), g->Height());
      left += width + spacing_;
    }
  }
}

}  // namespace mon
