/*
 * The seed advances before scaling: from seed 0, Random(100) gives 0 (seed 1), then 3 (seed
 * 134775814).
 */
#include "rtl/Random.h"

namespace rtl {

std::uint32_t RandSeed = 0;

std::int32_t Random(std::int32_t range) {
  RandSeed = RandSeed * 134775813u + 1u;
  const std::uint64_t product =
      static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(range);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(product >> 32));
}

}  // namespace rtl
