/*
 * Turns the bytes of a descriptor into samples. Take polls without waiting and appends one block
 * to pending_; ReadLines cuts that into lines, and Line parses each one, using it as a sample or
 * heading, or skipping it. An unfinished line stays in pending_ for the next call. Once End has
 * run, Take does nothing more than clear the error.
 */
#include "monitor/sources/StreamSource.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "monitor/sources/TextScan.h"
#include "rtl/Exceptions.h"
#include "rtl/OutOfMemory.h"
#include "rtl/Utf8.h"

namespace mon {

TStreamSource::TStreamSource(std::string name, int fd, std::int32_t divisor)
    : TSource(std::move(name), 0), fd_(fd), parser_(divisor, kMaxColumns) {
  // Room for everything a line can need, so that reading and taking never run out of memory.
  pending_.reserve(kMaxLine + kReadSize);
  numbers_.reserve(kMaxColumns);
  ReserveChannels(kMaxColumns);
}

namespace {

std::string TooLong() {
  return "longer than " + std::to_string(TStreamSource::kMaxLine) + " bytes";
}

}  // namespace

void TStreamSource::Take(std::uint64_t, const TSampleSink& sink) {
  rtl::TranslateOutOfMemory([&] { TakeAvailable(sink); });
}

void TStreamSource::TakeAvailable(const TSampleSink& sink) {
  ClearError();
  if (ended_) return;
  // Reading only what poll reports keeps a descriptor in blocking mode (standard input, shared
  // with other programs) from blocking the loop.
  pollfd ready{fd_, POLLIN, 0};
  int polled = ::poll(&ready, 1, 0);
  if (polled == 0 || (polled < 0 && errno == EINTR)) return;
  if (polled < 0) return End(std::string("read error: ") + std::strerror(errno));
  // A hang-up or error without data also gets past this check, so that the read below reports it
  // as end of input or as a failure.
  if (ready.revents & POLLNVAL) return End("read error: not an open descriptor");

  std::size_t kept = pending_.size();
  pending_.resize(kept + kReadSize);  // within the reserved room
  ssize_t n = ::read(fd_, pending_.data() + kept, kReadSize);
  // Copied at once, because later calls may overwrite errno.
  int read_error = errno;
  pending_.resize(kept + (n > 0 ? static_cast<std::size_t>(n) : 0));
  if (n < 0) {
    if (read_error == EINTR || read_error == EAGAIN || read_error == EWOULDBLOCK) return;
    return End(std::string("read error: ") + std::strerror(read_error));
  }
  // The last lines go out before End, so Finished runs after their samples were delivered.
  ReadLines(sink, n == 0);
  if (n == 0) End("end of input");
}

void TStreamSource::ReadLines(const TSampleSink& sink, bool at_end) {
  // Lines handed on are gone from pending_ even when the sink throws.
  std::size_t start = 0;
  // The destructor erases up to start, which moves past a line before Line sees it; a line whose
  // sink throws is therefore not delivered again.
  struct TConsume {
    std::string& text;
    std::size_t& start;
    ~TConsume() { text.erase(0, start); }
  } consume{pending_, start};

  for (;;) {
    std::size_t end = pending_.find_first_of("\r\n", start);
    if (end == std::string::npos) break;
    std::string_view line(pending_.data() + start, end - start);
    start = end + 1;
    // This is the tail of a line already counted and reported when it grew too long, so only the
    // flag is cleared.
    if (discarding_) {
      discarding_ = false;
    } else if (line.size() > kMaxLine) {
      ++line_number_;
      Skip(TooLong());
    } else {
      Line(line, sink);
    }
  }
  // An unfinished rest of up to 4096 bytes is kept. At 4097 it is skipped and dropped, and
  // discarding_ makes later reads drop the remainder of that line too.
  std::size_t rest = pending_.size() - start;
  if (discarding_) {
    start = pending_.size();
  } else if (rest > kMaxLine) {
    ++line_number_;
    Skip(TooLong());
    start = pending_.size();
    discarding_ = !at_end;
  } else if (at_end && rest > 0) {
    std::string_view line(pending_.data() + start, rest);
    start = pending_.size();
    Line(line, sink);
  }
}

void TStreamSource::SetNames(const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size() && i < kMaxColumns; ++i)
    if (!names[i].empty()) Label(i, names[i]);
}

// Adds the channels up to `column` first: names {"", "rtt"} create two channels and label only the
// second.
void TStreamSource::Label(std::size_t column, std::string_view label) {
  while (Channels().size() <= column)
    AddChannel({"column " + std::to_string(Channels().size() + 1), "", parser_.Divisor()});
  ChannelAt(column).Label = std::string(label.substr(0, rtl::PrefixBytes(label, kMaxLabel)));
}

// Checks every word before labelling anything, so a rejected line such as "rtt 5" leaves no label
// behind.
bool TStreamSource::Heading(std::string_view line) {
  std::string_view rest = line;
  std::size_t words = 0;
  for (std::string_view field = NextField(rest); !field.empty(); field = NextField(rest)) {
    // A word that is a number makes the line a line of numbers gone wrong, not a heading.
    if (parser_.Scale(field)) return false;
    ++words;
  }
  if (words == 0 || words > kMaxColumns) return false;
  rest = line;
  std::size_t column = 0;
  // Names given beforehand win over the heading's.
  for (std::string_view field = NextField(rest); !field.empty(); field = NextField(rest), ++column)
    if (column >= Channels().size() || Channels()[column].Label.empty()) Label(column, field);
  return true;
}

void TStreamSource::Line(std::string_view line, const TSampleSink& sink) {
  ++line_number_;
  const bool first = !started_;
  std::optional<std::string> problem = parser_.Read(line, numbers_);
  // Blank lines leave started_ false, so a heading may follow them; after any other line, words
  // count as a problem.
  if (!numbers_.empty() || problem) started_ = true;
  if (problem && first && Heading(line)) return;
  if (problem) return Skip(*problem);
  if (numbers_.empty()) return;  // a blank line
  while (Channels().size() < numbers_.size())
    AddChannel({"column " + std::to_string(Channels().size() + 1), "", parser_.Divisor()});
  ClearValues();
  // Channels beyond this line's numbers stay empty from ClearValues, rather than repeating the
  // previous sample.
  for (std::size_t i = 0; i < numbers_.size(); ++i) Values()[i] = numbers_[i];
  ++samples_;
  Deliver(sink);
}

void TStreamSource::Skip(std::string_view why) {
  ++skipped_;
  // Tested here as well as in SetError, so that a flood of bad lines doesn't build messages nobody
  // keeps.
  if (Error().empty())
    SetError(Name() + ": line " + std::to_string(line_number_) + ": " + std::string(why));
}

void TStreamSource::End(std::string reason) {
  ended_ = true;
  // Called before the reason is stored, so that a text replaced by an override is the one
  // EndReason returns.
  Finished(reason);
  end_reason_ = std::move(reason);
}

}  // namespace mon
