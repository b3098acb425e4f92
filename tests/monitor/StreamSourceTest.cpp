// A stream source on a pipe the test writes to: lines of numbers, lines skipped, line ends,
// lines split across reads or too long, the end of the stream and a descriptor gone bad.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "StreamFixture.h"
#include "monitor/sources/StreamSource.h"

namespace {

using monitor_test::TakeInto;
using monitor_test::TSamples;
using std::nullopt;

class StreamSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
  void TearDown() override {
    CloseWriter();
    ::close(fds_[0]);
  }
  void Write(const std::string& text) {
    ASSERT_EQ(::write(fds_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void CloseWriter() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }
  int Reader() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};

TEST_F(StreamSourceTest, GivesASamplePerLineOfNumbersAndCountsTheOthers) {
  mon::TStreamSource source("stdin", Reader());
  EXPECT_EQ(source.Interval(), 0u);  // not polled: it waits on its descriptor
  EXPECT_EQ(source.Fd(), Reader());
  Write("1 2\nabc\n3\n\n4 5.55 -6\n");
  TSamples samples;
  TakeInto(source, samples);
  EXPECT_EQ(samples, (TSamples{{10, 20}, {30, nullopt}, {40, 56, -60}}));
  ASSERT_EQ(source.Channels().size(), 3u);
  EXPECT_EQ(source.Channels()[2].Name, "column 3");
  EXPECT_EQ(source.Channels()[2].Divisor, 10);
  EXPECT_EQ(source.Samples(), 3u);
  EXPECT_EQ(source.SkippedLines(), 1u);
  EXPECT_EQ(source.Error(), "stdin: line 2: not a number: \"abc\"");
  // The same problem in another line, with other words, is of the same kind.
  EXPECT_EQ(source.ErrorKind(), "stdin: not a number");

  // Nothing more has come: Take returns at once, without a sample, and forgets the problem.
  TakeInto(source, samples);
  EXPECT_EQ(samples.size(), 3u);
  EXPECT_EQ(source.Error(), "");
  EXPECT_FALSE(source.Ended());
}

// A first line of words names the columns; later lines of words are lines gone wrong.
TEST_F(StreamSourceTest, AFirstLineOfWordsNamesTheColumns) {
  struct Case {
    std::vector<std::string> names;  // SetNames, when not empty
    std::string text;
    std::vector<std::string> labels;
    std::uint64_t skipped;
  };
  const Case cases[] = {
      {{}, "\nrtt loss\n1 2\nrtt loss\n", {"rtt", "loss"}, 1},
      {{}, "1 2\nrtt loss\n", {"", ""}, 1},  // not first: skipped
      {{}, "rtt 5\n1 2\n", {"", ""}, 1},     // a number in it: a line gone wrong
      {{"a", "", "c"}, "rtt loss\n1 2\n", {"a", "loss", "c"}, 0},  // names given win
      {{}, std::string(40, 'x') + "\n1\n", {std::string(32, 'x')}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    mon::TStreamSource source("stdin", fds[0]);
    if (!c.names.empty()) source.SetNames(c.names);
    ASSERT_EQ(::write(fds[1], c.text.data(), c.text.size()), static_cast<ssize_t>(c.text.size()));
    TSamples samples;
    TakeInto(source, samples);
    EXPECT_EQ(samples.size(), 1u);
    std::vector<std::string> labels;
    for (const mon::TChannel& channel : source.Channels()) labels.push_back(channel.Label);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(source.SkippedLines(), c.skipped);
    ::close(fds[0]);
    ::close(fds[1]);
  }
}

TEST_F(StreamSourceTest, EndsLinesAtNewlinesAndCarriageReturns) {
  mon::TStreamSource source("stdin", Reader(), 1);
  Write("7\r8\r\n9\n\r\r10");
  TSamples samples;
  TakeInto(source, samples);
  EXPECT_EQ(samples, (TSamples{{7}, {8}, {9}}));
  // The rest of a line waits for its end, across reads.
  Write("0 1");
  TakeInto(source, samples);
  EXPECT_EQ(samples.size(), 3u);
  Write("1\n");
  TakeInto(source, samples);
  EXPECT_EQ(samples.back(), (std::vector<mon::TValue>{100, 11}));
}

TEST_F(StreamSourceTest, TakesALastLineWithoutAnEndThenEnds) {
  mon::TStreamSource source("stdin", Reader(), 1);
  Write("1\n5");
  CloseWriter();
  TSamples samples;
  TakeInto(source, samples);
  TakeInto(source, samples);
  EXPECT_EQ(samples, (TSamples{{1}, {5}}));
  EXPECT_TRUE(source.Ended());
  EXPECT_EQ(source.EndReason(), "end of input");
  EXPECT_EQ(source.Fd(), -1);
  TakeInto(source, samples);  // nothing more, and no read of a closed stream
  EXPECT_EQ(samples.size(), 2u);
}

TEST_F(StreamSourceTest, SkipsALineTooLongWhetherItArrivesWholeOrInParts) {
  mon::TStreamSource source("stdin", Reader(), 1);
  const std::string ones(mon::TStreamSource::kMaxLine + 1, '1');
  TSamples samples;
  // In parts: a line that outgrows the limit is dropped up to its end.
  Write(ones);
  TakeInto(source, samples);
  EXPECT_EQ(source.SkippedLines(), 1u);
  EXPECT_EQ(source.Error(), "stdin: line 1: longer than 4096 bytes");
  Write("2222\n3\n");
  TakeInto(source, samples);
  // Whole, with its end in the same read.
  Write(ones + "\n4\n");
  TakeInto(source, samples);
  EXPECT_EQ(samples, (TSamples{{3}, {4}}));
  EXPECT_EQ(source.SkippedLines(), 2u);
  EXPECT_EQ(source.Error(), "stdin: line 3: longer than 4096 bytes");
}

TEST_F(StreamSourceTest, ReadsABoundedAmountEachTurn) {
  ASSERT_EQ(::fcntl(Reader(), F_SETPIPE_SZ, 1 << 20), 1 << 20);
  mon::TStreamSource source("stdin", Reader(), 1);
  std::string lines;
  for (std::size_t i = 0; i < mon::TStreamSource::kReadSize; ++i) lines += "1\n";
  Write(lines);
  TSamples samples;
  TakeInto(source, samples);
  EXPECT_EQ(samples.size(), mon::TStreamSource::kReadSize / 2);
  TakeInto(source, samples);
  EXPECT_EQ(samples.size(), mon::TStreamSource::kReadSize);
}

TEST_F(StreamSourceTest, EndsWhenItsDescriptorIsNoLongerOpen) {
  int fd = ::dup(Reader());
  mon::TStreamSource source("stdin", fd);
  ::close(fd);
  TSamples samples;
  TakeInto(source, samples);
  EXPECT_TRUE(source.Ended());
  EXPECT_EQ(source.EndReason(), "read error: not an open descriptor");
  EXPECT_TRUE(samples.empty());
}

}  // namespace
