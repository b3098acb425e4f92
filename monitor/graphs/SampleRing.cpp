/*
 * Stores samples in one flat array used as a ring, the values of one sample side by side. Push
 * moves newest_ on and overwrites the oldest sample once the ring is full; reading counts back
 * from newest_, within size_.
 */
#include "monitor/graphs/SampleRing.h"

#include <algorithm>
#include <stdexcept>

namespace mon {

TSampleRing::TSampleRing(int series) : series_(series) {
  if (series < 1 || series > kMaxSeries) throw std::invalid_argument("a graph has 1 to 4 series");
  values_.assign(static_cast<std::size_t>(kCapacity) * static_cast<std::size_t>(series), kMissing);
}

void TSampleRing::Push(std::span<const TSample> values) {
  newest_ = (newest_ + 1) % kCapacity;
  size_ = std::min(size_ + 1, kCapacity);
  // With 2 series and newest_ = 3, the sample takes places 6 and 7.
  std::int64_t* slot = &values_[static_cast<std::size_t>(newest_ * series_)];
  for (int s = 0; s < series_; ++s) {
    const TSample& v = static_cast<std::size_t>(s) < values.size() ? values[s] : TSample{};
    // A real INT64_MIN is raised by one, or it would read back as missing.
    slot[s] = !v ? kMissing : *v == kMissing ? kMissing + 1 : *v;
  }
}

bool TSampleRing::HasData(int back) const {
  for (int s = 0; s < series_; ++s)
    if (At(back, s)) return true;
  return false;
}

void TSampleRing::Clear() {
  size_ = 0;
  // The next Push adds one first, and so begins again at index 0.
  newest_ = -1;
  std::fill(values_.begin(), values_.end(), kMissing);
}

}  // namespace mon
