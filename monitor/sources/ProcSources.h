// Every /proc source at once, for a monitor that shows the whole machine.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "monitor/sources/ProcSource.h"

namespace mon {

// The names of the /proc sources: processor, memory, network, disk and load.
inline constexpr std::string_view kProcSourceNames[] = {"cpu", "memory", "net", "disk", "load"};

// The source of one of those names reading below `root`, the network's with its totals when
// `net_totals`; null for any other name.
std::unique_ptr<TProcSource> MakeProcSource(std::string_view name, std::string_view root,
                                            bool net_totals = false);
// All of them, in the order of their names.
std::vector<std::unique_ptr<TProcSource>> MakeProcSources(std::string_view root = kProcRoot,
                                                          bool net_totals = false);

}  // namespace mon
