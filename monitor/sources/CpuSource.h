// TCpuSource: the share of time the processors were busy, from /proc/stat, in tenths of a
// percent (divisor 10, unit "%"): for all of them together channel "cpu", with "cpu user",
// "cpu system" and "cpu iowait" beside it, and the same for each processor ("cpu0",
// "cpu0 user", ...).
//
// User time is user and nice (guest time is already inside them); system time is system, irq,
// softirq and steal; busy ("cpu") is the two together. Waiting for I/O is not busy: the
// processor could have run something else. Older kernels give fewer columns (four at least);
// the missing ones count as zero. Each sample measures the time since the previous one, so
// the first reading gives no values, only the counters to measure from. A counter that went
// back (the kernel's I/O wait does) moved by nothing. A processor taken offline has no value
// until it is back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "monitor/sources/ProcSource.h"

namespace mon {

class TCpuSource : public TProcSource {
 public:
  explicit TCpuSource(std::string_view root = kProcRoot);

  // The channels of one processor line: busy, then user, system and I/O wait.
  static constexpr std::size_t kChannelsPerLine = 4;

  // Shown only the channels of all processors together ("cpu", "cpu user", ...), the source
  // reads and parses the first line alone.
  void Want(std::span<const std::string> channels) override;

 protected:
  std::size_t LinesNeeded() const override { return first_line_only_ ? 1 : 0; }
  void Parse(std::string_view text, std::uint64_t now) override;

 private:
  // The counters of one line, summed into the kinds shown: user, system, iowait, idle.
  using TTimes = std::array<std::uint64_t, 4>;
  struct TLine {
    std::string_view name;
    TTimes times;
  };

  // Per line, the counters of its previous reading; none before the first.
  std::vector<std::optional<TTimes>> last_;
  std::vector<TLine> lines_;  // the lines of the sample being taken
  std::vector<std::array<TChannel, kChannelsPerLine>> fresh_;  // of processors new in it
  bool first_line_only_ = false;
};

}  // namespace mon
