// TNetSource: bytes received and sent per second by each network interface, from
// /proc/net/dev: channels "<interface> rx" and "<interface> tx" (see TRateSource); with totals,
// "net rx" and "net tx" first, over every interface but the loopback "lo".
#pragma once

#include <string_view>

#include "monitor/sources/RateSource.h"

namespace mon {

class TNetSource : public TRateSource {
 public:
  explicit TNetSource(std::string_view root = kProcRoot, bool totals = false);

 protected:
  void Scan(std::string_view text) override;
};

}  // namespace mon
