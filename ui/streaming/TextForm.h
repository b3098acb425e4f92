/// @file
/// The text form: "object Name: TClass", properties as "Name = value", nested objects, "end".
/// Values: integers, 'quoted' strings ('' for a quote, \#nn for other characters, any code up to
/// \#1114111), identifiers, True/False, sets [a, b], binary data {hex}, lists (a b), collections
/// <item ... end item [2] ... end>, floating-point numbers (a single carries the suffix "s"),
/// nil and Null. The text is read as UTF-8 (a byte that begins no sequence is its Latin-1
/// character) and written as ASCII, every character outside it as its code.
#pragma once

#include <string>
#include <string_view>

#include "ui/streaming/FormTree.h"

namespace ui {

/// Raises rtl::EReadError naming the line of anything malformed; rtl::EOutOfMemory when memory
/// runs out.
TObjectNode ReadTextForm(std::string_view text);
/// Raises rtl::EWriteError for values text cannot hold (an infinite or NaN real).
std::string WriteTextForm(const TObjectNode& root);

}  // namespace ui
