// vantrel-monitor as a user runs it: strict arguments, the layout written and read back, a
// form error that stops it, a command's lines taken on the loop (a scripted child that prints
// numbers and garbage, exits early or keeps running), and the strip against golden pictures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FixedFont.h"
#include "Golden.h"
#include "Monitor.h"
#include "Options.h"
#include "PrivateX.h"
#include "ProcFixture.h"
#include "ProcessFixture.h"
#include "RunProgram.h"
#include "SurfaceAssert.h"
#include "ctl/Vantrel.h"
#include "ui/graphics/Bmp.h"
#include "ui/graphics/FontEngine.h"
#include "ui/graphics/Surface.h"

namespace {

namespace fs = std::filesystem;

using program_test::ReadFile;
using program_test::TRun;

// Runs the monitor in `dir` with `args`, standard input from `input` (a file), and waits.
TRun Monitor(const fs::path& dir, const std::vector<std::string>& args,
             const std::string& input = "/dev/null") {
  std::vector<std::string> argv{VANTREL_MONITOR};
  argv.insert(argv.end(), args.begin(), args.end());
  program_test::TRunOptions options;
  options.input = input;
  return program_test::RunProgram(dir, argv, options);
}

class MonitorProgram : public ::testing::Test {
 protected:
  monitor_test::TTempRoot dir;
  fs::path Path(const std::string& name) const { return fs::path(dir.Path()) / name; }
};

TEST_F(MonitorProgram, RefusesAWrongCommandLine) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--frobnicate"}, "unknown argument '--frobnicate'"},
      {{"--form"}, "--form needs a value"},
      {{"--form", "-x"}, "--form needs a name"},
      {{"--snapshot", "a.png", "--samples", "0"}, "1 to 1,000,000"},
      {{"--snapshot", "a.png", "--samples", "10x"}, "samples"},
      {{"--snapshot", "a.png", "--samples", "1000001"}, "1 to 1,000,000"},
      {{"--samples", "5"}, "--samples goes with --snapshot"},
      {{"-", "--command", "true"}, "not both"},
      {{"-", "-"}, "- given twice"},
      {{"--command", "  "}, "--command needs a command"},
      {{"--write-form", "f.txt", "--form", "g.txt"}, "--write-form takes only"},
      {{"--snapshot", "a.png", "--on-top"}, "--on-top needs a window"},
      {{"--snapshot", "a.png", "--timeout", "0"}, "1 to 86,400"},
      {{"--timeout", "5"}, "--timeout goes with --snapshot"},
      {{"--real-time"}, "--real-time goes with --snapshot"},
      {{"--names", "a,b"}, "--names goes with - or --command"},
      {{"--per-core", "--form", "f.txt"}, "--per-core goes with the built-in"},
      {{"--geometry", "10x"}, "a height of 1 to 16384 expected"},
      {{"--geometry", "0x5"}, "a width of 1 to 16384"},
      {{"--geometry", "5x5+1"}, "'+' or '-' expected"},
      {{"--geometry", "+5+5+5"}, "unexpected '+5'"},
      {{"--geometry", "5x5+99999+0"}, "an offset of 0 to 16384"},
  };
  for (const Case& c : cases) {
    const TRun run = Monitor(dir.Path(), c.args);
    EXPECT_EQ(run.exit_code, 2) << c.args[0];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: vantrel-monitor"), std::string::npos) << run.err;
  }
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST_F(MonitorProgram, WritesItsLayoutAndReadsItBack) {
  for (const bool input : {false, true}) {
    std::vector<std::string> args{"--write-form", "form.txt"};
    if (input) args.push_back("-");
    ASSERT_EQ(Monitor(dir.Path(), args).exit_code, 0);
    mon::TOptions o;
    o.standard_input = input;
    EXPECT_EQ(ReadFile(Path("form.txt")), mon::BuiltInForm(o));
  }
  // The form written, read back, draws what the built-in one draws.
  const std::string root = monitor_test::FixtureSet("linux-7.3");
  ASSERT_EQ(Monitor(dir.Path(), {"--write-form", "form.txt"}).exit_code, 0);
  ASSERT_EQ(
      Monitor(dir.Path(), {"--snapshot", "a.png", "--samples", "3", "--proc-root", root}).exit_code,
      0);
  ASSERT_EQ(Monitor(dir.Path(), {"--snapshot", "b.png", "--samples", "3", "--proc-root", root,
                                 "--form", "form.txt"})
                .exit_code,
            0);
  EXPECT_EQ(ReadFile(Path("a.png")), ReadFile(Path("b.png")));
  // With a graph for each processor the fixture lists.
  ASSERT_EQ(Monitor(dir.Path(), {"--write-form", "cores.txt", "--per-core", "--proc-root", root})
                .exit_code,
            0);
  const std::string cores = ReadFile(Path("cores.txt"));
  EXPECT_NE(cores.find("object Core14: TSeriesGraph"), std::string::npos);
  EXPECT_EQ(cores.find("object Core15"), std::string::npos);
  EXPECT_NE(cores.find("Channel = 'cpu14 user, cpu14 system, cpu14 iowait'"), std::string::npos);
  EXPECT_EQ(Monitor(dir.Path(), {"--snapshot", "c.png", "--samples", "2", "--proc-root", root,
                                 "--form", "cores.txt"})
                .exit_code,
            0);
}

// Every error in a form file names the file, the line and the property, and the program does
// not start: sizes no window can have, values a setter refuses, text that cannot be read.
TEST_F(MonitorProgram, AFormErrorStopsItBeforeItStarts) {
  ASSERT_EQ(Monitor(dir.Path(), {"--write-form", "form.txt"}).exit_code, 0);
  const std::string form = ReadFile(Path("form.txt"));
  struct Case {
    std::string from, to;  // the first `from` replaced
    std::string said;      // after "vantrel-monitor: bad.txt: "
  };
  const Case cases[] = {
      {"Bevel = bvLowered", "Bevel = bvTwisted",
       "Error reading MonitorForm.Memory.Bevel: Invalid property value: unknown "
       "enumeration value 'bvTwisted' at line 93"},
      {"  Width = 792", "  Width = 2000000000",
       "Error reading MonitorForm.Width: 2000000000 out of range 9 to 16384 at line 2"},
      {"  Width = 792", "  Width = -50",
       "Error reading MonitorForm.Width: -50 out of range 9 to 16384 at line 2"},
      {"    Height = 80", "    Height = 2000000000",
       "Error reading MonitorForm.Cpu.Height: 2000000000 out of range 0 to 16384 at line "
       "66"},
      {"  Caption = 'vantrel-monitor'", "  Caption =", "Value expected at line 4: Caption ="},
      {"    Channel = 'mem'", "    Channel = 'mem,'",
       "Error reading MonitorForm.MemorySource.Channel: channels 'mem,': one to four names"},
  };
  for (const Case& c : cases) {
    std::string text = form;
    ASSERT_NE(text.find(c.from), std::string::npos) << c.from;
    text.replace(text.find(c.from), c.from.size(), c.to);
    std::ofstream(Path("bad.txt")) << text;
    const TRun run = Monitor(dir.Path(), {"--snapshot", "a.png", "--form", "bad.txt"});
    EXPECT_EQ(run.exit_code, 1) << c.to;
    EXPECT_EQ(run.err.rfind("vantrel-monitor: bad.txt: " + c.said, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(Path("a.png")));
  }
  EXPECT_EQ(Monitor(dir.Path(), {"--form", "missing.txt", "--snapshot", "a.png"}).exit_code, 1);
}

// Files that would block or never end are refused at once; a full disk says so.
TEST_F(MonitorProgram, RefusesFilesItCannotReadWhole) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  const TRun fifo = Monitor(dir.Path(), {"--form", "fifo", "--snapshot", "a.png"});
  EXPECT_EQ(fifo.exit_code, 1);
  EXPECT_EQ(fifo.err, "vantrel-monitor: Cannot read 'fifo': not a regular file\n");
  const TRun full = Monitor(dir.Path(), {"--snapshot", "/dev/full", "--samples", "1", "--proc-root",
                                         monitor_test::FixtureSet("linux-7.3")});
  EXPECT_EQ(full.exit_code, 1);
  EXPECT_EQ(full.err,
            "vantrel-monitor: Cannot write PNG file '/dev/full': No space left on device\n");
  const TRun root = Monitor(dir.Path(), {"--snapshot", "a.png", "--proc-root", "/nonexistent"});
  EXPECT_EQ(root.exit_code, 1);
  EXPECT_EQ(root.err, "vantrel-monitor: Cannot read '/nonexistent': No such file or directory\n");
  EXPECT_FALSE(fs::exists(Path("a.png")));
}

TEST_F(MonitorProgram, TakesACommandsLinesAsTheyCome) {
  struct Case {
    std::string command;
    std::string samples;
    std::vector<std::string> said;  // on standard error
  };
  const Case cases[] = {
      // Garbage is skipped and counted; the command still running is stopped at the end.
      {"printf '1 2\\nnot numbers\\n3 4\\n'; sleep 1; printf '5 6\\n'; sleep 60",
       "3",
       {"line 2: not a number"}},
      // A command that ends before the samples are taken ends the run, saying how.
      {"echo 7; echo 8; exit 3", "10", {"command: exited with status 3"}},
  };
  for (const Case& c : cases) {
    const TRun run = Monitor(
        dir.Path(), {"--snapshot", "a.png", "--samples", c.samples, "--command", c.command});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    for (const std::string& s : c.said) EXPECT_NE(run.err.find(s), std::string::npos) << run.err;
    EXPECT_LT(run.seconds, 10) << c.command;
    EXPECT_TRUE(fs::exists(Path("a.png")));
    fs::remove(Path("a.png"));
  }
}

// However the monitor is ended, the command and what it started end with it.
TEST_F(MonitorProgram, TheCommandEndsWithTheMonitor) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal_number));
    fs::remove(Path("shell"));
    fs::remove(Path("started"));
    // The shell is the group's leader; the sleep it leaves behind is another of the group.
    const std::string command = "sleep 1000 & echo $! > " + Path("started").string() +
                                "; echo $$ > " + Path("shell").string() + "; wait";
    platform_test::TChild monitor({VANTREL_MONITOR, "--snapshot", Path("a.png").string(),
                                   "--samples", "5", "--command", command});
    const pid_t shell = monitor_test::PidFrom(Path("shell"));
    const pid_t started = monitor_test::PidFrom(Path("started"));
    ASSERT_GT(shell, 0);
    ASSERT_GT(started, 0);
    monitor.Signal(signal_number);
    const int status = monitor.Wait();
    ASSERT_NE(status, -1) << "the monitor did not end";
    if (signal_number == SIGQUIT) {
      // A signal the monitor does not end on of its own accord takes its course.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    } else {
      // Hangup, interrupt and termination end the loop; a snapshot cut short says so.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
      EXPECT_NE(monitor.Err().find("--snapshot: ended by signal " + std::to_string(signal_number)),
                std::string::npos)
          << monitor.Err();
    }
    EXPECT_TRUE(monitor_test::Ended(shell));
    EXPECT_TRUE(monitor_test::Ended(started));
    EXPECT_FALSE(fs::exists(Path("a.png")));
  }
}

// A snapshot of a command that gives no sample gives up after --timeout, saying so, and stops
// the command; a flood of lines that are not numbers is reported once, with a count at the end.
TEST_F(MonitorProgram, ASnapshotWithoutSamplesTimesOut) {
  struct Case {
    std::string command;
    std::string said;  // besides the timeout
  };
  const Case cases[] = {
      {"echo $$ > " + Path("pid").string() + "; exec sleep 1000", ""},
      // The first line names the column; the others are lines gone wrong.
      {"echo $$ > " + Path("pid").string() + "; exec yes abc",
       "vantrel-monitor: command: line 2: not a number: \"abc\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    fs::remove(Path("pid"));
    const TRun run = Monitor(dir.Path(), {"--snapshot", "a.png", "--samples", "3", "--timeout", "1",
                                          "--command", c.command});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err.rfind(c.said, 0), 0u) << run.err.substr(0, 500);
    EXPECT_NE(run.err.find("vantrel-monitor: --snapshot: no sample for 1 s, 0 taken of 3 "
                           "(--timeout gives it longer)\n"),
              std::string::npos)
        << run.err.substr(0, 500);
    // Each kind of problem once, and how often it came.
    EXPECT_LT(run.err.size(), 400u) << run.err.substr(0, 500);
    if (!c.said.empty()) {
      EXPECT_NE(run.err.find("\nvantrel-monitor: command: not a number ("), std::string::npos)
          << run.err;
    }
    EXPECT_FALSE(fs::exists(Path("a.png")));
    const pid_t pid = monitor_test::PidFrom(Path("pid"));
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(monitor_test::Ended(pid));
  }
}

// Bytes from a kernel file or a command reach the terminal only as codes: no escape sequence
// retitles the terminal or moves its cursor.
TEST_F(MonitorProgram, BytesFromInputsReachTheTerminalEscaped) {
  std::filesystem::create_directories(Path("proc/net"));
  std::ofstream(Path("proc/loadavg")) << "\x1b]0;owned\x07 0.5 0.5 1/1 1\n";
  std::ofstream(Path("proc/net/dev")) << "Inter-|\n face |\n  e\x1b[2Jth0: 1 2\n";
  for (const char* file : {"stat", "meminfo", "diskstats"})
    fs::copy_file(monitor_test::FixtureSet("linux-7.3") + "/" + file, Path("proc") / file);
  const TRun proc = Monitor(
      dir.Path(), {"--snapshot", "a.png", "--samples", "1", "--proc-root", Path("proc").string()});
  EXPECT_EQ(proc.exit_code, 0) << proc.err;
  EXPECT_EQ(proc.err.find('\x1b'), std::string::npos) << proc.err;
  EXPECT_NE(proc.err.find("not an average: \\x1b]0;owned\\x07"), std::string::npos) << proc.err;
  EXPECT_NE(proc.err.find("e\\x1b[2Jth0: expected 16 counters"), std::string::npos) << proc.err;
  const TRun command = Monitor(dir.Path(), {"--snapshot", "a.png", "--samples", "1", "--command",
                                            "printf '\\033]0;owned\\007 x\\n1\\n'; exit 4"});
  EXPECT_EQ(command.err.find('\x1b'), std::string::npos) << command.err;
}

// Closed standard descriptors are not taken by the files the monitor opens.
TEST_F(MonitorProgram, AClosedStandardInputIsNotReadAsSomethingElse) {
  const std::string closed = "exec 0<&- && exec " + std::string(VANTREL_MONITOR) + " ";
  std::vector<std::string> argv{"/bin/sh", "-c", closed + "- --snapshot a.png"};
  const TRun dash = program_test::RunProgram(dir.Path(), argv);
  EXPECT_EQ(dash.exit_code, 1);
  EXPECT_EQ(dash.err, "vantrel-monitor: standard input is closed: nothing to read for '-'\n");
  argv[2] = closed + "--snapshot a.png --samples 2 --command 'echo 5; echo 6'";
  const TRun command = program_test::RunProgram(dir.Path(), argv);
  EXPECT_EQ(command.exit_code, 0) << command.err;
  EXPECT_TRUE(fs::exists(Path("a.png")));
}

// The strip, pixel for pixel, against pictures in tests/monitor/golden (24-bit BMP). The
// default font is mapped to a fixed bitmap font, so the pictures do not move with FreeType.
// VANTREL_UPDATE_GOLDEN=1 writes them anew.
class MonitorGolden : public MonitorProgram {
 protected:
  MonitorGolden() { ui::TFontEngine::MapFamily("MS Sans Serif", surface_test::kFixedFont); }
  ~MonitorGolden() override { ui::TFontEngine::MapFamily("MS Sans Serif", ""); }

  void Check(mon::TOptions o, const std::string& name) {
    o.snapshot = Path("out.png").string();
    ui::TSurface shown;
    mon::RunMonitor(o, &shown);
    const std::string path = std::string(MONITOR_FIXTURES) + "/../golden/" + name + ".bmp";
    if (surface_test::UpdatingGolden()) {
      surface_test::WriteGolden(path, shown);
      GTEST_SKIP() << "wrote " << path;
    }
    const std::optional<ui::TSurface> golden = surface_test::ReadGolden(path);
    ASSERT_TRUE(golden) << "missing " << path << " (VANTREL_UPDATE_GOLDEN=1 writes it)";
    const ui::TSurface& expected = *golden;
    EXPECT_TRUE(surface_test::SameSurface(shown, expected)) << name;
  }
};

TEST_F(MonitorGolden, TheProcStripOnAFixture) {
  mon::TOptions o;
  o.proc_root = monitor_test::FixtureSet("linux-7.3");
  o.samples = 20;
  Check(o, "proc-linux-7.3");
}

// Three columns named by the first line, then a fourth named on the command line; the fourth
// graph says that its column never came, and every graph that the stream ended.
TEST_F(MonitorGolden, AStreamOfThreeColumns) {
  mon::TOptions o;
  o.command =
      "awk 'BEGIN { print \"rtt loss jobs\"; for (i = 0; i < 60; i++) printf \"%d %d %d\\n\", "
      "i % 17, (i * 37) % 50, 60 - i }'";
  o.names = {"", "", "", "spare"};
  o.samples = 200;
  Check(o, "stream-three-columns");
}

}  // namespace
