// The text form: "object Name: TClass", properties as "Name = value", nested objects, "end".
// Values: integers, 'quoted' strings ('' for a quote, #nn for other characters), identifiers,
// True/False, sets [a, b], binary data {hex}, lists (a b), floating-point numbers (a single
// carries the suffix "s"), nil and Null.
#pragma once

#include <string>
#include <string_view>

#include "ui/streaming/FormTree.h"

namespace ui {

// Raises rtl::EReadError naming the line of anything malformed.
TObjectNode ReadTextForm(std::string_view text);
// Raises rtl::EWriteError for values text cannot hold (an infinite or NaN real).
std::string WriteTextForm(const TObjectNode& root);

}  // namespace ui
