// TCpuSource: the share of time the processors were busy, from /proc/stat: channel "cpu" for
// all of them together and "cpu0", "cpu1", ... for each, in tenths of a percent (divisor 10,
// unit "%").
//
// Busy is every kind of time but idle and waiting for I/O (user, nice, system, irq, softirq,
// steal; guest time is already inside user and nice). Older kernels give fewer columns (four
// at least); the missing ones count as zero. Each sample measures the time since the previous
// one; the first measures from boot, when the counters started at zero. A counter that went
// back (the kernel's I/O wait does) moved by nothing. A processor taken offline has no value
// until it is back.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "monitor/sources/ProcSource.h"

namespace mon {

class TCpuSource : public TProcSource {
 public:
  explicit TCpuSource(std::string_view root = kProcRoot);

 protected:
  void Parse(std::string_view text, std::uint64_t now) override;

 private:
  struct TTimes {
    std::uint64_t busy = 0;
    std::uint64_t idle = 0;
  };
  struct TLine {
    std::string_view name;
    TTimes times;
  };

  std::vector<TTimes> last_;  // per channel: the counters of its previous sample
  std::vector<TLine> lines_;  // the lines of the sample being taken
};

}  // namespace mon
