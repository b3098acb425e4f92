// The tests' view of what a graph keeps to itself: how many drawings it has completed, the
// count behind the refresh rules' "draws at once" and "draws nothing".
#pragma once

#include <cstdint>

#include "ctl/Vantrel.h"

namespace ctl {

struct TVantrelProbe {
  static std::uint64_t Drawings(const TVantrel& graph) { return graph.drawings_; }
};

}  // namespace ctl
