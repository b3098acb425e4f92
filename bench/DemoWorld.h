// The demonstration's form as the program runs it, for the benchmarks of its drawings: loaded
// from its form description and fed 100 ticks, in the program's own font.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "MainForm.h"
#include "ctl/Vantrel.h"
#include "rtl/Random.h"
#include "ui/forms/Timer.h"

namespace bench {

struct DemoWorld {
  DemoWorld() {
    rtl::RandSeed = 0;
    form = CreateForm1();
    for (int i = 0; i < 100; ++i) form->Timer1->Tick();
  }
  ctl::TVantrel& Graph(int n) {
    return *(n == 1 ? form->Vantrel1 : n == 2 ? form->Vantrel2 : form->Vantrel3);
  }
  std::unique_ptr<TForm1> form;
};

// Feeds graph N one new sample, as the program does, which draws it: Vantrel1 and Vantrel2 get
// the next sine sample (AddValue), Vantrel3 a new value at one of its three positions (SetValue,
// with a value that differs from the one held, so that it draws).
class GraphFeed {
 public:
  GraphFeed(DemoWorld& world, int n) : graph_(world.Graph(n)), n_(n) {}
  ctl::TVantrel& Graph() { return graph_; }
  void Draw() {
    if (n_ != 3) {
      graph_.AddValue(static_cast<std::int64_t>(std::lround(std::sin(counter_++ * 0.1) * 100)));
      return;
    }
    static constexpr std::uint8_t kPositions[] = {5, 10, 20};
    const std::uint8_t index = kPositions[turn_++ % 3];
    const auto held = static_cast<std::int32_t>(graph_.Value(index));
    graph_.SetValue(index,
                    (held + 20 + 1 + static_cast<std::int32_t>(turn_ * 37 % 118)) % 120 - 20);
  }

 private:
  ctl::TVantrel& graph_;
  int n_;
  std::int32_t counter_ = 100;
  int turn_ = 0;
};

}  // namespace bench
