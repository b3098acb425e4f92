#include "monitor/sources/CpuSource.h"

#include <algorithm>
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

// Indexes into TTimes.
constexpr std::size_t kUser = 0, kSystem = 1, kIoWait = 2, kIdle = 3;

// `part` of `total` in tenths of a percent, rounded to the nearest; wide, as damaged counters
// may be huge.
std::int64_t Share(std::uint64_t part, std::uint64_t total) {
  using Wide = unsigned __int128;
  return static_cast<std::int64_t>((static_cast<Wide>(part) * 1000 + total / 2) / total);
}

}  // namespace

TCpuSource::TCpuSource(std::string_view root) : TProcSource("cpu", root, "stat") {}

void TCpuSource::Want(std::span<const std::string> channels) {
  first_line_only_ = std::all_of(channels.begin(), channels.end(), [](const std::string& c) {
    return c == "cpu" || c.rfind("cpu ", 0) == 0;
  });
}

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
    // The total's line is the first; asked for it alone, the source has read no more.
    if (first_line_only_ && !lines_.empty()) break;
    if (!scanner.Complete()) {
      SetError(LineError(Path(), scanner.Number(), "cut short"));
      break;
    }
    // user nice system idle iowait irq softirq steal (guest guest_nice: inside user and nice)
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
    times[kUser] = SaturatingAdd(columns[0], columns[1]);
    times[kSystem] =
        SaturatingAdd(SaturatingAdd(columns[2], columns[5]), SaturatingAdd(columns[6], columns[7]));
    times[kIoWait] = columns[4];
    times[kIdle] = columns[3];
    lines_.push_back({name, times});
  }

  // Everything that needs memory happens before the first change: the channels of processors
  // seen for the first time are made, then added.
  fresh_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (!FindChannel(lines_[i].name, i * kChannelsPerLine)) {
      const std::string name(lines_[i].name);
      fresh_.push_back({TChannel{name, "%", 10}, TChannel{name + " user", "%", 10},
                        TChannel{name + " system", "%", 10}, TChannel{name + " iowait", "%", 10}});
    }
  ReserveChannels(fresh_.size() * kChannelsPerLine);
  last_.reserve(last_.size() + fresh_.size());
  for (auto& channels : fresh_) {
    for (TChannel& channel : channels) AddChannel(std::move(channel));
    last_.emplace_back();
  }

  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const TLine& l = lines_[i];
    const std::size_t index = *FindChannel(l.name, i * kChannelsPerLine);
    std::optional<TTimes>& last = last_[index / kChannelsPerLine];
    const std::optional<TTimes> previous = last;
    last = l.times;
    if (!previous) continue;  // the first reading only sets the base
    TTimes moved;
    std::uint64_t total = 0;
    for (std::size_t k = 0; k < moved.size(); ++k) {
      moved[k] = Moved((*previous)[k], l.times[k]);
      total = SaturatingAdd(total, moved[k]);
    }
    if (total == 0) continue;  // no time has passed for this processor
    const std::span<TValue> values = Values().subspan(index, kChannelsPerLine);
    values[0] = Share(SaturatingAdd(moved[kUser], moved[kSystem]), total);
    values[1] = Share(moved[kUser], total);
    values[2] = Share(moved[kSystem], total);
    values[3] = Share(moved[kIoWait], total);
  }
}

}  // namespace mon
