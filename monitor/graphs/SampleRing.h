// TSampleRing: the history of a graph, the newest kCapacity samples of one to kMaxSeries series,
// each value present or missing (the source had none at that time). A graph draws the newest
// of them that fit its width, so a wider graph shows older samples that exist.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mon {

using TSample = std::optional<std::int64_t>;

class TSampleRing {
 public:
  static constexpr int kCapacity = 1000;  // the widest graph's samples
  static constexpr int kMaxSeries = 4;

  // `series` from 1 to kMaxSeries.
  explicit TSampleRing(int series = 1);

  int Series() const { return series_; }
  // How many samples it holds, up to kCapacity.
  int Size() const { return size_; }
  // Adds a sample as the newest: values[i] for series i, missing where `values` is short. The
  // oldest goes once kCapacity are held.
  void Push(std::span<const TSample> values);
  // Series `series` of the sample `back` places before the newest (0: the newest); missing
  // beyond the samples held. Inline: a drawing asks it for every bar.
  TSample At(int back, int series = 0) const {
    if (back < 0 || back >= size_ || series < 0 || series >= series_) return std::nullopt;
    const int index = newest_ >= back ? newest_ - back : newest_ - back + kCapacity;
    const std::int64_t v = values_[static_cast<std::size_t>(index * series_ + series)];
    if (v == kMissing) return std::nullopt;
    return v;
  }
  // Whether the sample `back` places before the newest has a value in any series.
  bool HasData(int back) const;
  void Clear();

 private:
  // INT64_MIN marks a missing value; a value of INT64_MIN is held as INT64_MIN + 1.
  static constexpr std::int64_t kMissing = INT64_MIN;

  int series_;
  int size_ = 0;
  int newest_ = -1;                   // index of the newest sample
  std::vector<std::int64_t> values_;  // kCapacity × series_
};

}  // namespace mon
