#include "monitor/sources/ProcSource.h"

#include <utility>

#include "rtl/OutOfMemory.h"

namespace mon {

TProcSource::TProcSource(std::string name, std::string_view root, std::string_view file)
    : TSource(std::move(name), kProcInterval), file_(root, file) {}

void TProcSource::Take(std::uint64_t now, const TSampleSink& sink) {
  rtl::TranslateOutOfMemory([&] {
    ClearError();
    ClearValues();
    if (file_.Read(LinesNeeded()))
      Parse(file_.Text(), now);
    else
      SetError(file_.Error());
  });
  Deliver(sink);
}

}  // namespace mon
