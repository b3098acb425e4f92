/// @file
/// The text of a graph's newest value: the integer form and the fixed-point form with one digit
/// after the point, as the graph's two views form it.
#pragma once

#include <cstdint>
#include <string>

#include "rtl/ShortString.h"

namespace ctl {

/// R ÷ 10 with exactly one digit after the point, a "0" before it when |R| < 10, where R is
/// 10 × value ÷ divisor rounded to the nearest integer, ties to even. The quotient and the
/// product are each rounded to extended precision, which gives the exactly rounded R. Raises
/// EInvalidOp when R lies outside the 32-bit range. Not meant for divisor 0 (no text is formed
/// then): that raises the floating-point division error.
std::string FixedPointText(std::int64_t value, std::int32_t divisor);

/// The caption of the bar view: the decimal text of value for divisor 1 (EInvalidOp outside the
/// 32-bit range), else FixedPointText; then, when disp_after is set, after_string, preceded by one
/// space unless it is empty or begins with one.
std::string BarValueText(std::int64_t value, std::int32_t divisor, bool disp_after,
                         const rtl::ShortString& after_string);

/// The value line of the labels view: always the fixed-point form (divisor 1 gives "5.0"), never
/// followed by the unit text, which that view draws as a line of its own.
std::string LabelsValueText(std::int64_t value, std::int32_t divisor);

}  // namespace ctl
