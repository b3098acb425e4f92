// TMemorySource: memory and swap, from /proc/meminfo, in KiB (divisor 1, unit "KiB"): channels
// "mem" and "swap" for what is in use, "mem total" and "swap total" for what there is.
//
// Memory in use is MemTotal less MemAvailable, the kernel's own estimate of what programs can
// still have. Kernels before 3.14 have no MemAvailable; there it is MemTotal less MemFree,
// Buffers, Cached and SReclaimable (what of these the file has). Swap in use is SwapTotal less
// SwapFree.
#pragma once

#include <cstdint>
#include <string_view>

#include "monitor/sources/ProcSource.h"

namespace mon {

class TMemorySource : public TProcSource {
 public:
  explicit TMemorySource(std::string_view root = kProcRoot);

 protected:
  void Parse(std::string_view text, std::uint64_t now) override;
};

}  // namespace mon
