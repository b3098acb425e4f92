// TStreamSource: the numbers a stream of text brings, one sample per line (see TNumberLine):
// channel "column 1" for the first number of each line, "column 2" for the second, and so on.
// A first line that is not numbers names the columns instead ("rtt loss"): its words become
// the labels of the channels, where names were not given (SetNames).
//
// The loop waits for Fd() to become readable and then calls Take, which reads once (at most
// kReadSize bytes, so that a flood of output leaves the loop its turns) and yields the lines
// completed. Lines end at "\n" or "\r" ("\r\n" too: blank lines are passed over), so that a
// tool that redraws its line with "\r" gives a sample each time. A line that is not numbers is
// skipped and counted, and so is one longer than kMaxLine bytes; a line with fewer numbers
// than channels leaves the others without a value. At the end of the stream a last line
// without an ending is taken as it is, and Fd() becomes -1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "monitor/sources/NumberLine.h"
#include "monitor/sources/Source.h"

namespace mon {

class TStreamSource : public TSource {
 public:
  static constexpr std::size_t kReadSize = 65536;
  static constexpr std::size_t kMaxLine = 4096;
  static constexpr std::size_t kMaxColumns = 64;

  // Reads from `fd`, which stays the caller's and must stay open while the stream has not
  // ended (standard input: fd 0). Numbers are scaled by `divisor` (1 to 2^31 - 1): 10 keeps
  // the one digit after the point that a graph shows.
  TStreamSource(std::string name, int fd, std::int32_t divisor = 10);

  // The longest label a column takes from a first line or from SetNames.
  static constexpr std::size_t kMaxLabel = 32;

  int Fd() const override { return ended_ ? -1 : fd_; }
  // Labels for the first columns, in order; a first line of words names only the columns given
  // no label here (an empty one).
  void SetNames(const std::vector<std::string>& names);
  // Reads what has arrived, if anything, and yields a sample per complete line of numbers.
  // Error() names the first line skipped in this call ("stdin: line 3: not a number: ...").
  void Take(std::uint64_t now, const TSampleSink& sink) override;

  // Whether the stream has ended, and how ("end of input", "read error: ...").
  bool Ended() const { return ended_; }
  const std::string& EndReason() const { return end_reason_; }
  // Lines that gave a sample, and lines skipped, so far.
  std::uint64_t Samples() const { return samples_; }
  std::uint64_t SkippedLines() const { return skipped_; }

 protected:
  // Runs once when the stream ends; may replace `reason` (the command source says how its
  // command ended).
  virtual void Finished(std::string& reason) { (void)reason; }

 private:
  void TakeAvailable(const TSampleSink& sink);
  void ReadLines(const TSampleSink& sink, bool at_end);
  void Line(std::string_view line, const TSampleSink& sink);
  // Whether `line`, the first that is not blank, is a heading; takes its words as labels.
  bool Heading(std::string_view line);
  void Label(std::size_t column, std::string_view label);
  void Skip(std::string_view why);
  void End(std::string reason);

  int fd_;
  TNumberLine parser_;
  std::string pending_;      // bytes of lines not yet complete
  bool discarding_ = false;  // inside a line that grew too long, until its end
  bool ended_ = false;
  std::string end_reason_;
  std::uint64_t line_number_ = 0;
  bool started_ = false;  // a line that is not blank has been read
  std::uint64_t samples_ = 0;
  std::uint64_t skipped_ = 0;
  std::vector<std::int64_t> numbers_;
};

}  // namespace mon
