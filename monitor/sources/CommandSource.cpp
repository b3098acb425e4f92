#include "monitor/sources/CommandSource.h"

#include <utility>

namespace mon {

TCommandSource::TCommandSource(const std::string& command, std::int32_t divisor)
    : TCommandSource(std::make_unique<TChildProcess>(command), divisor) {}

// The base is initialised before the member, so `child` is still set when Output() is read.
TCommandSource::TCommandSource(std::unique_ptr<TChildProcess> child, std::int32_t divisor)
    : TStreamSource("command", child->Output(), divisor), child_(std::move(child)) {}

TCommandSource::~TCommandSource() = default;

void TCommandSource::Finished(std::string& reason) {
  child_->Stop();
  reason = child_->Ending();
}

}  // namespace mon
