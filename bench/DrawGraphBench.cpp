// The drawings of the demonstration's graphs as the program makes them: each graph's whole
// DrawGraph, reached through a setter that draws once, and a whole feed tick, all on the form
// loaded from its description after 100 ticks, in the program's own font. Beside each graph
// runs its floor: two memcpy of its bitmap's bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "MainForm.h"
#include "ctl/Vantrel.h"
#include "rtl/Random.h"
#include "ui/forms/Timer.h"

namespace {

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

DemoWorld& World() {
  static DemoWorld world;
  return world;
}

// Two copies of a w × h bitmap's bytes: into the bitmap, then out of it.
struct Floor {
  Floor(int w, int h) : a(static_cast<std::size_t>(w) * h), b(a.size()), c(a.size()) {}
  void Run() {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    std::memcpy(c.data(), b.data(), b.size() * 4);
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
  // Seconds per run, measured over enough runs to be steady.
  double Seconds() {
    for (int i = 0; i < 1000; ++i) Run();
    constexpr int kRuns = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i) Run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
  }
  std::vector<std::uint32_t> a, b, c;
};

// Seconds per iteration of `body`, measured around the benchmark's own loop.
template <class Body>
double TimedLoop(benchmark::State& state, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0;
}

// The floor of `graph`, timed in the same run, as floor_ns; x_floor is a drawing over it.
void ReportFloor(benchmark::State& state, const ctl::TVantrel& graph, double per_draw) {
  Floor floor(graph.Width(), graph.Height());
  const double floor_s = floor.Seconds();
  state.counters["floor_ns"] = floor_s * 1e9;
  state.counters["x_floor"] = floor_s > 0 ? per_draw / floor_s : 0;
}

void BM_DrawGraph(benchmark::State& state) {
  ctl::TVantrel& graph = World().Graph(static_cast<int>(state.range(0)));
  // LinePos is not compared: each assignment is one DrawGraph.
  const double per_draw = TimedLoop(state, [&] { graph.SetLinePos(graph.LinePos()); });
  ReportFloor(state, graph, per_draw);
}

// The labels view as the feed sees it: a new newest value, so a new value line, on every
// drawing (the texts that stay the same are laid out once and kept; this one never is).
void BM_DrawGraphNewValue(benchmark::State& state) {
  ctl::TVantrel& graph = World().Graph(2);
  const int newest = graph.ValuesCount() - 1;
  if (newest < 0 || newest > 255) {
    state.SkipWithError("the newest entry cannot be set");
    return;
  }
  const auto index = static_cast<std::uint8_t>(newest);
  const std::int32_t kept = static_cast<std::int32_t>(graph.Value(newest));
  std::int32_t value = 0;
  const double per_draw = TimedLoop(state, [&] { graph.SetValue(index, value++ % 10000); });
  graph.SetValue(index, kept);
  ReportFloor(state, graph, per_draw);
}

void BM_DrawFloor(benchmark::State& state) {
  ctl::TVantrel& graph = World().Graph(static_cast<int>(state.range(0)));
  Floor floor(graph.Width(), graph.Height());
  for (auto _ : state) floor.Run();
}

// Timer1Timer: two AddValue and three SetValue, each with its drawing. budget_pct is the share
// of the 10 ms interval that one tick takes.
void BM_FeedTick(benchmark::State& state) {
  TForm1& form = *World().form;
  const double per_tick = TimedLoop(state, [&] { form.Timer1->Tick(); });
  state.counters["budget_pct"] = per_tick / 0.010 * 100;
}

}  // namespace

BENCHMARK(BM_DrawGraph)->ArgName("Vantrel")->DenseRange(1, 3);
BENCHMARK(BM_DrawGraphNewValue);
BENCHMARK(BM_DrawFloor)->ArgName("Vantrel")->DenseRange(1, 3);
BENCHMARK(BM_FeedTick);
