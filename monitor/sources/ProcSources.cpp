/*
 * Maps a source's name to a new object of the matching class, and builds the full set by passing
 * each listed name through that same mapping.
 */
#include "monitor/sources/ProcSources.h"

#include "monitor/sources/CpuSource.h"
#include "monitor/sources/DiskSource.h"
#include "monitor/sources/LoadSource.h"
#include "monitor/sources/MemorySource.h"
#include "monitor/sources/NetSource.h"

namespace mon {

std::unique_ptr<TProcSource> MakeProcSource(std::string_view name, std::string_view root,
                                            bool net_totals) {
  if (name == "cpu") return std::make_unique<TCpuSource>(root);
  if (name == "memory") return std::make_unique<TMemorySource>(root);
  if (name == "net") return std::make_unique<TNetSource>(root, net_totals);
  if (name == "disk") return std::make_unique<TDiskSource>(root);
  if (name == "load") return std::make_unique<TLoadSource>(root);
  return nullptr;
}

std::vector<std::unique_ptr<TProcSource>> MakeProcSources(std::string_view root, bool net_totals) {
  std::vector<std::unique_ptr<TProcSource>> sources;
  for (std::string_view name : kProcSourceNames)
    sources.push_back(MakeProcSource(name, root, net_totals));
  return sources;
}

}  // namespace mon
