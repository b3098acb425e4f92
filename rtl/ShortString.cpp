/*
 * Cuts by characters first, so the byte count fits bytes_ and the character count fits eight bits.
 */
#include "rtl/ShortString.h"

#include <algorithm>

#include "rtl/Utf8.h"

namespace rtl {

ShortString::ShortString(std::string_view text) {
  const std::size_t n = PrefixBytes(text, kMaxLength);
  std::copy_n(text.data(), n, bytes_.data());
  size_ = static_cast<std::uint16_t>(n);
  length_ = static_cast<std::uint8_t>(CodePointCount(text.substr(0, n)));
}

}  // namespace rtl
