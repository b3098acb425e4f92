/*
 * Pins the generator to its exact sequence: each draw first steps the shared seed, then scales it
 * to the range, so every test sets the seed before drawing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rtl/Random.h"

namespace {

TEST(Random, FirstDrawsOfARunAreFixed) {
  rtl::RandSeed = 0;
  std::vector<int> got;
  for (int i = 0; i < 12; ++i) got.push_back(rtl::Random(120) - 20);
  // The second seed gives 134775814 * 120 / 2^32 = 3.77, cut to 3, hence -17.
  EXPECT_EQ(got, (std::vector<int>{-20, -17, 83, 4, 12, 60, 18, -1, 24, 31, -11, 36}));
  rtl::RandSeed = 0;
  rtl::Random(120);
  EXPECT_EQ(rtl::RandSeed, 1u) << "the seed advances before it is used";
  rtl::Random(120);
  EXPECT_EQ(rtl::RandSeed, 134775814u);
}

TEST(Random, ResultIsTheHighHalfOfTheProduct) {
  rtl::RandSeed = 0xFFFFFFFEu;  // a seed whose product needs all 64 bits
  const std::uint32_t next = 0xFFFFFFFEu * 134775813u + 1u;
  EXPECT_EQ(rtl::Random(120), static_cast<int>((std::uint64_t{next} * 120) >> 32));
  EXPECT_EQ(rtl::Random(0), 0);
  EXPECT_EQ(rtl::Random(1), 0);
}

}  // namespace
