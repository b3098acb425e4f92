// The demonstration's feed, shared by every program that shows it (the demonstration, the
// interactive example): the sine wave of the first two graphs and the random positions of the
// third.
#pragma once

#include <cstdint>

// The sine sample of a tick: 100 × sin(counter × one tenth), each step in extended precision,
// rounded to the nearest integer (ties to even). Lies in -100 .. 100.
std::int32_t FeedSample(std::int32_t counter);
// A value for one of the third graph's positions, from the process-wide random generator:
// -20 .. 99.
std::int64_t FeedPosition();
