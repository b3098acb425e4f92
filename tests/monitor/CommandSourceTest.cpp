// The command source on scripted children: numbers and other lines, the ways a command ends,
// one that hangs, floods or will not stop, and what it inherits.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "ProcessFixture.h"
#include "StreamFixture.h"
#include "monitor/sources/CommandSource.h"
#include "rtl/Exceptions.h"

namespace {

using monitor_test::TakeInto;
using monitor_test::TakeUntil;
using monitor_test::TSamples;
using std::nullopt;

// Runs the command to its end and returns its samples.
TSamples RunToEnd(mon::TCommandSource& source) {
  TSamples samples;
  EXPECT_TRUE(TakeUntil(source, samples, [&] { return source.Ended(); }))
      << "the command did not end";
  return samples;
}

long ElapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               since)
      .count();
}

TEST(CommandSource, GivesTheNumbersOfEachLineAndCountsTheRest) {
  mon::TCommandSource source("printf '1 2\\nnot numbers\\n3.25\\n'; echo 4 5 6");
  EXPECT_EQ(source.Name(), "command");
  EXPECT_EQ(RunToEnd(source), (TSamples{{10, 20}, {32, nullopt}, {40, 50, 60}}));
  EXPECT_EQ(source.SkippedLines(), 1u);
  EXPECT_EQ(source.EndReason(), "exited with status 0");
  EXPECT_EQ(source.Fd(), -1);
}

TEST(CommandSource, RunsTheLineAsTheShellReadsIt) {
  mon::TCommandSource source("for i in 1 2 3; do echo \"$i\"; done | sed 's/^/1/'", 1);
  EXPECT_EQ(RunToEnd(source), (TSamples{{11}, {12}, {13}}));
}

TEST(CommandSource, TellsHowTheCommandEnded) {
  struct TCase {
    std::string command;
    TSamples samples;
    std::string ending;
  };
  const TCase cases[] = {
      {"echo 7; exit 3", {{7}}, "exited with status 3"},
      {"no-such-command-anywhere 2>/dev/null", {}, "exited with status 127"},
      {"echo 1; kill -9 $$", {{1}}, "ended by signal 9 (Killed)"},
      {"printf 42", {{42}}, "exited with status 0"},   // no line end before the end
      {"cat; echo 5", {{5}}, "exited with status 0"},  // its input is empty
  };
  for (const TCase& c : cases) {
    mon::TCommandSource source(c.command, 1);
    EXPECT_EQ(RunToEnd(source), c.samples) << c.command;
    EXPECT_EQ(source.EndReason(), c.ending) << c.command;
  }
}

TEST(CommandSource, WaitsForAHangingCommandWithoutBlockingAndStopsIt) {
  auto source = std::make_unique<mon::TCommandSource>("sleep 30");
  pid_t pid = source->Pid();
  auto start = std::chrono::steady_clock::now();
  TSamples samples;
  for (int i = 0; i < 3; ++i) TakeInto(*source, samples);
  EXPECT_TRUE(samples.empty());
  EXPECT_FALSE(source->Ended());
  source.reset();
  EXPECT_LT(ElapsedMs(start), 2000);
  // Reaped: no zombie is left behind.
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(CommandSource, KillsWhatWillNotStopAndEverythingItStarted) {
  // The shell and its background child ignore the request to terminate; the first line is the
  // child's process id.
  auto source = std::make_unique<mon::TCommandSource>(
      "trap '' TERM; sleep 30 & echo $!; while :; do sleep 1; done", 1);
  TSamples samples;
  ASSERT_TRUE(TakeUntil(*source, samples, [&] { return !samples.empty(); }));
  pid_t background = static_cast<pid_t>(*samples[0][0]);
  pid_t shell = source->Pid();
  auto start = std::chrono::steady_clock::now();
  source.reset();
  EXPECT_GE(ElapsedMs(start), mon::TChildProcess::kGraceMs - 50);
  EXPECT_EQ(::waitpid(shell, nullptr, WNOHANG), -1);
  EXPECT_TRUE(monitor_test::Ended(background)) << "the background child still runs";
}

TEST(CommandSource, ReadsAFloodATurnAtATime) {
  auto source = std::make_unique<mon::TCommandSource>("yes '1 2'", 1);
  TSamples samples;
  ASSERT_TRUE(TakeUntil(*source, samples, [&] { return samples.size() > 10000; }));
  std::size_t before = samples.size();
  TakeInto(*source, samples);
  EXPECT_LE(samples.size() - before, mon::TStreamSource::kReadSize / 4);
  EXPECT_EQ(samples.back(), (std::vector<mon::TValue>{1, 2}));
  pid_t pid = source->Pid();
  source.reset();
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
}

TEST(CommandSource, DropsAFloodWithoutLineEnds) {
  mon::TCommandSource source("yes 1 | tr -d '\\n' | head -c 100000", 1);
  EXPECT_EQ(RunToEnd(source), TSamples{});
  EXPECT_GE(source.SkippedLines(), 1u);
  EXPECT_EQ(source.EndReason(), "exited with status 0");
}

TEST(CommandSource, InheritsNoDescriptorAndNoIgnoredSignal) {
  int fd = ::open("/dev/null", O_RDONLY);  // without O_CLOEXEC
  ASSERT_GE(fd, 0);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  ::sigaction(SIGPIPE, &ignore, &previous);
  // The mask of ignored signals, of those from 1 to 31: the C library keeps two of its own
  // above them out of anyone's use.
  mon::TCommandSource source(
      "test -e /proc/self/fd/" + std::to_string(fd) +
          " && echo 1 || echo 0;"
          " echo $(( 0x$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/self/status) & 0x7fffffff ))",
      1);
  TSamples samples = RunToEnd(source);
  ::sigaction(SIGPIPE, &previous, nullptr);
  ::close(fd);
  EXPECT_EQ(samples, (TSamples{{0}, {0}}));
}

}  // namespace
