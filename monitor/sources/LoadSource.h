// TLoadSource: the load average over 1, 5 and 15 minutes, from /proc/loadavg, in hundredths
// (divisor 100, no unit): channels "load1", "load5" and "load15".
#pragma once

#include <cstdint>
#include <string_view>

#include "monitor/sources/ProcSource.h"

namespace mon {

class TLoadSource : public TProcSource {
 public:
  explicit TLoadSource(std::string_view root = kProcRoot);

 protected:
  void Parse(std::string_view text, std::uint64_t now) override;
};

}  // namespace mon
