// A console reporter that keeps each benchmark's time for ratios printed after the table: its
// median with repetitions (all there is with --benchmark_report_aggregates_only), otherwise its
// one run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

class TMedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && run.run_type != Run::RT_Iteration) continue;
      const std::string key = Key(run);
      if (median || !medians_.count(key)) times_[key] = run.GetAdjustedRealTime();
      if (median) medians_.insert(key);
    }
  }

 protected:
  // The name a run's time is kept under.
  virtual std::string Key(const Run& run) const = 0;
  // The time kept under `key`, 0 when there is none.
  double Time(const std::string& key) const {
    const auto it = times_.find(key);
    return it == times_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace bench
