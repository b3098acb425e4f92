/*
 * Runs one sample from reading to delivery: Take clears the last error and values, lets ReadText
 * fetch the text and Parse fill in the values, then delivers even when the reading failed.
 */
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
    std::string_view text;
    // A failed reading skips Parse, so what that keeps between samples stays as it was.
    if (ReadText(text)) Parse(text, now);
  });
  Deliver(sink);
}

bool TProcSource::ReadText(std::string_view& text) {
  if (!file_.Read(LinesNeeded())) {
    SetError(file_.Error());
    return false;
  }
  text = file_.Text();
  return true;
}

}  // namespace mon
