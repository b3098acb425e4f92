#include "monitor/sources/ProcSources.h"

#include "monitor/sources/CpuSource.h"
#include "monitor/sources/DiskSource.h"
#include "monitor/sources/LoadSource.h"
#include "monitor/sources/MemorySource.h"
#include "monitor/sources/NetSource.h"

namespace mon {

std::vector<std::unique_ptr<TProcSource>> MakeProcSources(std::string_view root) {
  std::vector<std::unique_ptr<TProcSource>> sources;
  sources.push_back(std::make_unique<TCpuSource>(root));
  sources.push_back(std::make_unique<TMemorySource>(root));
  sources.push_back(std::make_unique<TNetSource>(root));
  sources.push_back(std::make_unique<TDiskSource>(root));
  sources.push_back(std::make_unique<TLoadSource>(root));
  return sources;
}

}  // namespace mon
