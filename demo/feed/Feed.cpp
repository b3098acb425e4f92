#include "Feed.h"

#include <cmath>

#include "rtl/Numbers.h"
#include "rtl/Random.h"

std::int32_t FeedSample(std::int32_t counter) {
  const rtl::Extended argument = static_cast<rtl::Extended>(counter) * rtl::kOneTenth;
  // glibc's extended sine is accurate to about one unit in the last place over the whole
  // counter range; the sample only needs it to land on the right side of each half.
  const rtl::Extended scaled = std::sin(argument) * rtl::kHundred;
  return rtl::Round(scaled);
}

std::int64_t FeedPosition() {
  return rtl::Random(120) - 20;
}
