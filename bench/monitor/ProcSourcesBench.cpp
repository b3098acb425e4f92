// Sampling the /proc sources against the least work their result needs: opening, reading and
// closing the same files. Each is timed on the machine's own /proc (the kernel writes the text
// anew on every read, with the counters as they are) and on a copy of one machine's files
// (plain files in the page cache: the parsing's share shows). `all` reads the five files; the
// other names one source and its file. After the table the program prints sample/raw for each
// (the goal for `all` is at most 2).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "MedianReporter.h"
#include "monitor/sources/ProcSources.h"

namespace {

const char* const kFiles[] = {"stat", "meminfo", "net/dev", "diskstats", "loadavg"};
const char* const kNames[] = {"cpu", "memory", "net", "disk", "load"};
constexpr int kAll = 5;

std::string Root(int root) {
  return root == 0 ? std::string("/proc") : MONITOR_FIXTURE;
}
std::string RootName(int root) {
  return root == 0 ? "proc" : "fixture";
}
std::string Which(int which) {
  return which == kAll ? "all" : kNames[which];
}

// Open, read to the end, close: what any reader of the file must do.
std::size_t ReadRaw(const std::string& path, std::vector<char>& buffer) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t size = 0;
  for (;;) {
    ssize_t n = ::read(fd, buffer.data() + size, buffer.size() - size);
    if (n <= 0) break;
    size += static_cast<std::size_t>(n);
    if (size == buffer.size()) buffer.resize(2 * size);
  }
  ::close(fd);
  return size;
}

void BM_Raw(benchmark::State& state) {
  const int root = static_cast<int>(state.range(0));
  const int which = static_cast<int>(state.range(1));
  std::vector<std::string> paths;
  for (int i = 0; i < kAll; ++i)
    if (which == kAll || which == i) paths.push_back(Root(root) + "/" + kFiles[i]);
  std::vector<char> buffer(8192);
  for (auto _ : state)
    for (const std::string& path : paths) benchmark::DoNotOptimize(ReadRaw(path, buffer));
  state.SetLabel(RootName(root) + "/" + Which(which));
}

void BM_Sample(benchmark::State& state) {
  const int root = static_cast<int>(state.range(0));
  const int which = static_cast<int>(state.range(1));
  std::vector<std::unique_ptr<mon::TProcSource>> sources =
      mon::MakeProcSources(Root(root), /*net_totals=*/true);
  if (which != kAll) {
    std::unique_ptr<mon::TProcSource> one = std::move(sources[static_cast<std::size_t>(which)]);
    sources.clear();
    sources.push_back(std::move(one));
  }
  std::int64_t sum = 0;
  const mon::TSampleSink sink = [&](std::span<const mon::TValue> values) {
    for (const mon::TValue& v : values) sum += v.value_or(0);
  };
  // The loop's clock: a second between samples, as the program polls.
  std::uint64_t now = 0;
  for (auto _ : state) {
    now += 1000;
    for (auto& source : sources) source->Take(now, sink);
  }
  benchmark::DoNotOptimize(sum);
  for (auto& source : sources)
    if (!source->Error().empty()) state.SkipWithError(source->Error().c_str());
  state.SetLabel(RootName(root) + "/" + Which(which));
}

void Cases(benchmark::internal::Benchmark* b) {
  for (int root : {0, 1})
    for (int which = 0; which <= kAll; ++which) b->Args({root, which});
}
BENCHMARK(BM_Raw)->Apply(Cases);
BENCHMARK(BM_Sample)->Apply(Cases);

// Prints as usual, then sample/raw for each root and source: of the medians with repetitions.
class RatioReporter : public bench::TMedianReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (int root : {0, 1})
      for (int which = kAll; which >= 0; --which) {
        const std::string label = RootName(root) + "/" + Which(which);
        const double raw = Time("BM_Raw " + label), sample = Time("BM_Sample " + label);
        if (raw > 0 && sample > 0)
          std::printf("%-16s sample/raw %.2f%s\n", label.c_str(), sample / raw,
                      which == kAll ? "  (target <= 2)" : "");
      }
  }

 protected:
  std::string Key(const Run& run) const override {
    return run.run_name.function_name + " " + run.report_label;
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
