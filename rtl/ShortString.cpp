#include "rtl/ShortString.h"

#include <algorithm>

namespace rtl {

ShortString::ShortString(std::string_view text) {
  const std::size_t n = std::min(text.size(), kMaxLength);
  std::copy_n(text.data(), n, chars_.data());
  length_ = static_cast<std::uint8_t>(n);
}

}  // namespace rtl
