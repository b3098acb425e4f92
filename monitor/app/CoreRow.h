// The row of graphs that --per-core adds to the built-in /proc strip: one stacked graph of user,
// system and I/O wait time for each processor, on tiles of their own below the strip.
#pragma once

#include <string>
#include <string_view>

namespace mon {

// `form_text` (the built-in strip) with a row of `cores` processor graphs added ("cpu0" to
// "cpu<cores - 1>"), the form made as much taller; the same text when `cores` is 0.
std::string WithCoreRow(std::string_view form_text, int cores);

}  // namespace mon
