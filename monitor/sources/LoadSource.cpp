/*
 * Reads the first three fields of loadavg as whole hundredths, matching the channels' divisor of
 * 100. The constructor adds the channels once and Parse fills them by position, so they must stay
 * in the order of the file's fields.
 */
#include "monitor/sources/LoadSource.h"

#include <optional>

#include "monitor/sources/TextScan.h"

namespace mon {

namespace {

// "2.14" in hundredths. The kernel writes two digits after the point; more are rounded away,
// halves up.
std::optional<std::uint64_t> ParseHundredths(std::string_view field) {
  std::size_t point = field.find('.');
  if (point == std::string_view::npos) point = field.size();
  std::optional<std::uint64_t> whole = ParseUnsigned(field.substr(0, point));
  // The bound leaves room for the multiplication and for up to 100 more from the fraction and its
  // rounding.
  if (!whole || *whole > UINT64_MAX / 100 - 1) return std::nullopt;
  std::uint64_t value = *whole * 100;
  if (point == field.size()) return value;
  std::string_view fraction = field.substr(point + 1);
  // Parsed only to check that it is all digits; the loop below reads their values.
  if (fraction.empty() || !ParseUnsigned(fraction)) return std::nullopt;
  std::uint64_t scale = 10;
  // "2.145" gives 200 + 10 + 4, and the third digit rounds it up to 215; "2.5" gives 250. Digits
  // after the third have no effect.
  for (std::size_t i = 0; i < fraction.size() && i < 3; ++i, scale /= 10) {
    std::uint64_t digit = static_cast<std::uint64_t>(fraction[i] - '0');
    if (i < 2)
      value += digit * scale;
    else if (digit >= 5)
      ++value;
  }
  return value;
}

}  // namespace

TLoadSource::TLoadSource(std::string_view root) : TProcSource("load", root, "loadavg") {
  AddChannel({"load1", "", 100});
  AddChannel({"load5", "", 100});
  AddChannel({"load15", "", 100});
}

void TLoadSource::Parse(std::string_view text, std::uint64_t) {
  TLineScanner scanner(text);
  std::string_view line;
  if (!scanner.Next(line)) {
    SetError(Path() + ": empty");
    return;
  }
  std::string_view rest = line;
  for (std::size_t i = 0; i < Values().size(); ++i) {
    std::string_view field = NextField(rest);
    if (field.empty()) {
      SetError(LineError(Path(), 1, "expected three averages"));
      break;
    }
    // A line cut short may have lost digits of the field it ends in.
    if (!scanner.Complete() && rest.find_first_not_of(" \t") == std::string_view::npos) {
      SetError(LineError(Path(), 1, "cut short"));
      break;
    }
    std::optional<std::uint64_t> value = ParseHundredths(field);
    // A malformed field sets the error but does not end the loop, so the averages after it are
    // still read.
    if (!value)
      SetError(LineError(Path(), 1, "not an average: " + std::string(field)));
    else
      Values()[i] = ClampToValue(*value);
  }
}

}  // namespace mon
