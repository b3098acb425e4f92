#include "monitor/sources/CpuSource.h"

#include <array>

#include "monitor/sources/TextScan.h"

namespace mon {

namespace {

// Columns of a cpu line: user nice system idle iowait irq softirq steal guest guest_nice.
constexpr std::size_t kMinColumns = 4;
constexpr std::size_t kUsedColumns = 8;

// "cpu" or "cpu" followed by digits.
bool IsCpuName(std::string_view name) {
  if (name.substr(0, 3) != "cpu") return false;
  for (char c : name.substr(3))
    if (c < '0' || c > '9') return false;
  return true;
}

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
  return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

std::uint64_t Moved(std::uint64_t previous, std::uint64_t current) {
  return current > previous ? current - previous : 0;
}

}  // namespace

TCpuSource::TCpuSource(std::string_view root) : TProcSource("cpu", root, "stat") {}

void TCpuSource::Parse(std::string_view text, std::uint64_t) {
  lines_.clear();
  TLineScanner scanner(text);
  std::string_view line;
  while (scanner.Next(line)) {
    std::string_view rest = line;
    std::string_view name = NextField(rest);
    if (!IsCpuName(name)) {
      // The cpu lines come first; what follows them is of no interest.
      if (!lines_.empty()) break;
      continue;
    }
    if (!scanner.Complete()) {
      SetError(LineError(Path(), scanner.Number(), "cut short"));
      break;
    }
    std::array<std::uint64_t, kUsedColumns> columns{};
    std::size_t count = 0;
    bool numbers = true;
    for (std::string_view field = NextField(rest); !field.empty(); field = NextField(rest)) {
      std::optional<std::uint64_t> value = ParseUnsigned(field);
      if (!value) {
        numbers = false;
        break;
      }
      if (count < kUsedColumns) columns[count] = *value;
      ++count;
    }
    if (!numbers || count < kMinColumns) {
      SetError(LineError(Path(), scanner.Number(),
                         std::string(name) + ": expected at least 4 counters"));
      continue;
    }
    TTimes times;
    times.idle = SaturatingAdd(columns[3], columns[4]);
    for (std::size_t i : {0, 1, 2, 5, 6, 7}) times.busy = SaturatingAdd(times.busy, columns[i]);
    lines_.push_back({name, times});
  }

  std::size_t added = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (!FindChannel(lines_[i].name, i)) ++added;
  ReserveChannels(added);
  last_.reserve(last_.size() + added);

  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const TLine& l = lines_[i];
    std::optional<std::size_t> found = FindChannel(l.name, i);
    std::size_t index = found ? *found : AddChannel({std::string(l.name), "%", 10});
    if (!found) last_.emplace_back();
    TTimes& last = last_[index];
    std::uint64_t busy = Moved(last.busy, l.times.busy);
    std::uint64_t total = SaturatingAdd(busy, Moved(last.idle, l.times.idle));
    last = l.times;
    if (total == 0) continue;  // no time has passed for this processor
    // Rounded to the nearest tenth of a percent; wide, as damaged counters may be huge.
    using Wide = unsigned __int128;
    Values()[index] =
        static_cast<std::int64_t>((static_cast<Wide>(busy) * 1000 + total / 2) / total);
  }
}

}  // namespace mon
