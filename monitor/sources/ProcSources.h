// Every /proc source at once, for a monitor that shows the whole machine.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "monitor/sources/ProcSource.h"

namespace mon {

// The processor, memory, network, disk and load sources reading below `root`, in that order.
std::vector<std::unique_ptr<TProcSource>> MakeProcSources(std::string_view root = kProcRoot);

}  // namespace mon
