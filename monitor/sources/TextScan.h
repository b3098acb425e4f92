// Scanning the text of kernel files: lines, fields separated by blanks, and unsigned decimal
// numbers read strictly (digits only, no sign, no overflow).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mon {

// The lines of a text, one at a time, with their numbers counted from 1.
class TLineScanner {
 public:
  explicit TLineScanner(std::string_view text) : rest_(text) {}

  // The next line without its "\n"; false at the end of the text.
  bool Next(std::string_view& line);
  // The number of the line Next gave last.
  std::size_t Number() const { return number_; }
  // Whether that line ended in "\n". Kernel files always end their lines, so a last line
  // without one was cut short.
  bool Complete() const { return complete_; }

 private:
  std::string_view rest_;
  std::size_t number_ = 0;
  bool complete_ = true;
};

// Takes the next field from `rest`, skipping the spaces and tabs before it; empty at the end.
std::string_view NextField(std::string_view& rest);

// The number a field of digits spells; nothing for an empty field, any other character, or a
// value above 2^64 - 1.
std::optional<std::uint64_t> ParseUnsigned(std::string_view field);

// "<path>: line <n>: <what>", the form of every parse problem, with path and what as printable
// text (rtl::PrintableText).
std::string LineError(std::string_view path, std::size_t line, std::string_view what);

}  // namespace mon
