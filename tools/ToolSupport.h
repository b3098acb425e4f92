// What the command-line tools share: arguments parsed strictly, files read and written whole,
// every failure one line on standard error with the exit code scripts rely on, and a progress
// line for long runs.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tools {

inline constexpr int kExitFailure = 1;  // the work failed; one line says why
inline constexpr int kExitUsage = 2;    // the command line was wrong

// A wrong command line: the tool prints the message and its usage and ends with kExitUsage.
class EUsage : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `text` as a whole decimal number from `min` to `max`, or EUsage saying so with the range.
std::int64_t ParseNumber(std::string_view text, std::string_view what, std::int64_t min,
                         std::int64_t max);

// `value` with its thousands grouped by commas ("100,000,000").
std::string GroupedNumber(std::int64_t value);

// The whole content of the file at `path`, at most `limit` bytes; raises rtl::EInOutError
// naming the path (missing, a directory, unreadable, too large, or no regular file: a FIFO or
// a device is refused at once, never waited on).
std::string ReadWholeFile(const std::string& path, std::size_t limit);

// Writes the file at `path` whole: `write` fills a temporary file beside it (given its path),
// which replaces the target only once `write` has returned and the data is on disk. On any
// failure the temporary file is removed, the target stays as it was, and the error names
// `path`. A target that exists and is no regular file (a pipe, /dev/stdout) is written
// directly; a symbolic link keeps pointing where it did.
void WriteWholeFile(const std::string& path, const std::function<void(const std::string&)>& write);
// The same for a block of bytes, and for a text.
void WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);
void WriteWholeFile(const std::string& path, std::string_view text);

// Runs a tool's work and returns its exit code: 0, or after printing "name: message" on one
// line kExitUsage for EUsage (followed by `usage`) and kExitFailure for any other failure.
int RunTool(std::string_view name, std::string_view usage, const std::function<void()>& work);

// A line on standard error that shows how far a long run has got, redrawn in place a few times
// a second; only while standard error is a terminal and for at least `min_total` steps.
class TProgress {
 public:
  TProgress(std::string_view name, std::string_view unit, std::int64_t total,
            std::int64_t min_total);
  // Ends an unfinished line, so that what follows starts on a line of its own.
  ~TProgress();
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;

  // Reports that `done` of the steps are done.
  void Step(std::int64_t done) {
    if (shown_ && std::chrono::steady_clock::now() >= next_) Draw(done);
  }
  // Shows the run as complete and ends the line.
  void Finish();

 private:
  void Draw(std::int64_t done);

  std::string name_, unit_;
  std::int64_t total_;
  bool shown_;
  std::chrono::steady_clock::time_point next_;
};

}  // namespace tools
