#include "monitor/sources/ProcSource.h"

#include <new>
#include <utility>

#include "rtl/Exceptions.h"

namespace mon {

TProcSource::TProcSource(std::string name, std::string_view root, std::string_view file)
    : TSource(std::move(name), kProcInterval), file_(root, file) {}

void TProcSource::Take(std::uint64_t now, const TSampleSink& sink) {
  try {
    ClearError();
    ClearValues();
    if (file_.Read())
      Parse(file_.Text(), now);
    else
      SetError(file_.Error());
  } catch (const std::bad_alloc&) {
    throw rtl::EOutOfMemory();
  }
  Deliver(sink);
}

}  // namespace mon
