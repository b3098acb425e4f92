// The tests' view of what a graph keeps to itself: how many drawings it has completed (the
// count behind the refresh rules' "draws at once" and "draws nothing") and the size of the
// last one, which decides whether the next renews the layout.
#pragma once

#include <cstdint>

#include "ctl/Vantrel.h"

namespace ctl {

struct TVantrelSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  friend bool operator==(const TVantrelSize&, const TVantrelSize&) = default;
};

struct TVantrelProbe {
  static std::uint64_t Drawings(const TVantrel& graph) { return graph.drawings_; }
  static TVantrelSize LastSize(const TVantrel& graph) {
    return TVantrelSize{graph.last_width_, graph.last_height_};
  }
};

}  // namespace ctl
