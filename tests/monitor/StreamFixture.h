// Driving stream sources in tests: samples collected as plain values, and Take called as the
// loop would, when the source's descriptor is readable.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <vector>

#include "monitor/sources/Source.h"

namespace monitor_test {

using TSamples = std::vector<std::vector<mon::TValue>>;

// Takes what is there now, adding each sample to `samples`.
inline void TakeInto(mon::TSource& source, TSamples& samples) {
  source.Take(0, [&](std::span<const mon::TValue> values) {
    samples.emplace_back(values.begin(), values.end());
  });
}

// Waits on the source's descriptor and takes, as the loop does, until `done` holds, the source
// has no descriptor left, or `timeout_ms` has passed. Returns whether `done` held.
inline bool TakeUntil(mon::TSource& source, TSamples& samples, const std::function<bool()>& done,
                      int timeout_ms = 10000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (source.Fd() < 0 || std::chrono::steady_clock::now() >= end) return false;
    pollfd ready{source.Fd(), POLLIN, 0};
    if (::poll(&ready, 1, 50) > 0) TakeInto(source, samples);
  }
  return true;
}

}  // namespace monitor_test
