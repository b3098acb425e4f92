// Runs one benchmark scene a fixed number of times with callgrind's collection switched on
// around those runs only, so that `valgrind --tool=callgrind --collect-atstart=no` counts the
// instructions of exactly that many drawings (bench/instructions.py divides and compares). The
// count does not move with the load of a shared machine, as times do.
//
//   vantrel_instructions NAME [RUNS]
//
// NAME is Canvas/<scene> (169x65, 3000x65, 1000x200, 3000x1000), DrawGraph/<1..3> or FeedTick.
// Every scene is drawn 64 times first, so that caches are warm as in the timed benchmarks.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "BenchScene.h"
#include "DemoWorld.h"

namespace {

int Run(const std::function<void()>& draw, int runs) {
  for (int i = 0; i < bench::kFrames; ++i) draw();
  CALLGRIND_TOGGLE_COLLECT;
  for (int i = 0; i < runs; ++i) draw();
  CALLGRIND_TOGGLE_COLLECT;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s NAME [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string name = argv[1];
  const int runs = argc == 3 ? std::atoi(argv[2]) : 256;
  if (runs <= 0) {
    std::fprintf(stderr, "RUNS must be a positive number\n");
    return 2;
  }
  if (name.starts_with("Canvas/")) {
    for (const bench::Scene& scene : bench::Scenes()) {
      if (name != "Canvas/" + scene.name) continue;
      auto world = std::make_unique<bench::OurWorld>(scene);
      int frame = 0;
      return Run([&] { world->Compose(frame++); }, runs);
    }
  } else if (name.starts_with("DrawGraph/") && name.size() == 11 && name[10] >= '1' &&
             name[10] <= '3') {
    bench::DemoWorld world;
    bench::GraphFeed feed(world, name[10] - '0');
    return Run([&] { feed.Draw(); }, runs);
  } else if (name == "FeedTick") {
    bench::DemoWorld world;
    return Run([&] { world.form->Timer1->Tick(); }, runs);
  }
  std::fprintf(stderr, "unknown scene: %s\n", name.c_str());
  return 2;
}
