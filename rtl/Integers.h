/// @file
/// 32-bit integer arithmetic of the system: two's complement, wrapping without error; division
/// truncates toward zero and refuses a zero divisor.
#pragma once

#include <cstdint>

namespace rtl {

/// a + b, wrapping modulo 2^32.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
/// a - b, wrapping modulo 2^32.
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
/// a × b, wrapping modulo 2^32.
constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

/// a div b: truncates toward zero; b = 0 raises EDivByZero, and the one quotient that does not
/// fit (-2^31 div -1) wraps to -2^31.
std::int32_t Div(std::int32_t a, std::int32_t b);

}  // namespace rtl
