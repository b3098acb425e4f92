/// @file
/// The process-wide pseudo-random generator: a 32-bit linear congruential seed, 0 at program
/// start and never seeded from a clock, so every run draws the same sequence.
#pragma once

#include <cstdint>

namespace rtl {

/// The generator's state. Each draw first advances it: seed * 134775813 + 1 modulo 2^32.
extern std::uint32_t RandSeed;

/// A value in 0 to range - 1: the upper 32 bits of the 64-bit unsigned product seed * range, seed
/// taken after advancing. A range of 0 gives 0; a negative range counts as its unsigned 32-bit
/// pattern, as in the product's definition.
std::int32_t Random(std::int32_t range);

}  // namespace rtl
