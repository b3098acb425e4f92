// The drawings of the demonstration's graphs as the program makes them: each graph's whole
// DrawGraph with a new sample every time, as the feed gives it, and a whole feed tick, all on the
// form loaded from its form description after 100 ticks, in the program's own font. Beside each
// graph runs its floor: one memcpy of its bitmap's bytes, as the picture must reach the control in
// one copy at least.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "DemoWorld.h"

namespace {

bench::DemoWorld& World() {
  static bench::DemoWorld world;
  return world;
}

// One copy of a w × h bitmap's bytes.
struct Floor {
  Floor(int w, int h) : a(static_cast<std::size_t>(w) * h), b(a.size()) {}
  void Run() {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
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
  std::vector<std::uint32_t> a, b;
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

// One drawing of graph N with a new sample, as the feed changes it (bench::GraphFeed).
void BM_DrawGraph(benchmark::State& state) {
  bench::GraphFeed feed(World(), static_cast<int>(state.range(0)));
  const double per_draw = TimedLoop(state, [&] { feed.Draw(); });
  ReportFloor(state, feed.Graph(), per_draw);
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
BENCHMARK(BM_FeedTick);
