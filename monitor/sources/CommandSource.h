// TCommandSource: the numbers a command prints, read as a stream (see TStreamSource and, for
// how the command runs, TChildProcess). The loop waits on Fd(), the read end of the command's
// output. When the output ends, the command is stopped and reaped and EndReason() tells how it
// ended ("exited with status 0"); a command that hangs gives no samples and holds up
// nothing; one that floods is read kReadSize bytes a turn, the pipe holding it back meanwhile.
// Destroying the source stops the command and everything it started.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "monitor/sources/ChildProcess.h"
#include "monitor/sources/StreamSource.h"

namespace mon {

class TCommandSource : public TStreamSource {
 public:
  // Starts `command`; raises rtl::EInOutError when it cannot start.
  explicit TCommandSource(const std::string& command, std::int32_t divisor = 10);
  ~TCommandSource() override;

  // The running command's process id (and process group).
  pid_t Pid() const { return child_->Pid(); }

 protected:
  void Finished(std::string& reason) override;

 private:
  TCommandSource(std::unique_ptr<TChildProcess> child, std::int32_t divisor);

  std::unique_ptr<TChildProcess> child_;
};

}  // namespace mon
