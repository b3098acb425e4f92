// vantrel-monitor as a user runs it: strict arguments, the layout written and read back, a
// form error that stops it, a command's lines taken on the loop (a scripted child that prints
// numbers and garbage, exits early or keeps running), and the strip against golden pictures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FixedFont.h"
#include "Golden.h"
#include "Monitor.h"
#include "Options.h"
#include "ProcFixture.h"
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
}

TEST_F(MonitorProgram, AFormErrorStopsItBeforeItStarts) {
  ASSERT_EQ(Monitor(dir.Path(), {"--write-form", "form.txt"}).exit_code, 0);
  std::string text = ReadFile(Path("form.txt"));
  text.replace(text.find("Bevel = bvLowered"), 17, "Bevel = bvTwisted");
  std::ofstream(Path("form.txt")) << text;
  const TRun run = Monitor(dir.Path(), {"--snapshot", "a.png", "--form", "form.txt"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err,
            "vantrel-monitor: form.txt: Error reading MonitorForm.Cpu.Bevel: Invalid property "
            "value: unknown enumeration value 'bvTwisted' at line 69\n");
  EXPECT_FALSE(fs::exists(Path("a.png")));
  EXPECT_EQ(Monitor(dir.Path(), {"--form", "missing.txt", "--snapshot", "a.png"}).exit_code, 1);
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
      {"echo 7; echo 8; exit 3", "10", {"command exited with status 3"}},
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

TEST_F(MonitorGolden, AStreamOfThreeColumns) {
  mon::TOptions o;
  o.command =
      "awk 'BEGIN { for (i = 0; i < 60; i++) printf \"%d %d %d\\n\", i % 17, "
      "(i * 37) % 50, 60 - i }'";
  o.samples = 60;
  Check(o, "stream-three-columns");
}

}  // namespace
