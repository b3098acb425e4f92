#include "monitor/sources/TextScan.h"

#include "rtl/Strings.h"

namespace mon {

bool TLineScanner::Next(std::string_view& line) {
  // Returning before any change keeps number_ and complete_ describing the last line given.
  if (rest_.empty()) return false;
  ++number_;
  std::size_t end = rest_.find('\n');
  complete_ = end != std::string_view::npos;
  if (!complete_) end = rest_.size();
  line = rest_.substr(0, end);
  // A final "\n" leaves nothing behind it, so "a\n" gives one line, not a second empty one.
  rest_.remove_prefix(complete_ ? end + 1 : end);
  return true;
}

std::string_view NextField(std::string_view& rest) {
  // By hand: a search for either of two characters costs a call per character.
  const char* p = rest.data();
  const char* end = p + rest.size();
  while (p != end && (*p == ' ' || *p == '\t')) ++p;
  const char* start = p;
  while (p != end && *p != ' ' && *p != '\t') ++p;
  // The blank that ended the field stays in `rest`; the next call skips it.
  rest = std::string_view(p, static_cast<std::size_t>(end - p));
  return std::string_view(start, static_cast<std::size_t>(p - start));
}

std::optional<std::uint64_t> ParseUnsigned(std::string_view field) {
  if (field.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    // Overflow checked by the compiler's builtins: no division per digit.
    if (__builtin_mul_overflow(value, 10u, &value) ||
        __builtin_add_overflow(value, static_cast<std::uint64_t>(c - '0'), &value))
      return std::nullopt;
  }
  return value;
}

std::string LineError(std::string_view path, std::size_t line, std::string_view what) {
  // What a damaged file says (an interface's name, a field) reaches a terminal only escaped.
  std::string message = rtl::PrintableText(path);
  message += ": line ";
  message += std::to_string(line);
  message += ": ";
  message += rtl::PrintableText(what);
  return message;
}

}  // namespace mon
