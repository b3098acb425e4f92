// The command-line tools as a user meets them: run as programs, with their exit codes, their
// messages and the files they leave behind.
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "RunProgram.h"

namespace {

using program_test::ReadFile;
using program_test::RunProgram;
using program_test::TRun;
using program_test::TRunOptions;
using program_test::WriteFile;

namespace fs = std::filesystem;

// The names in a directory, sorted.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  // Directory order is unspecified; sorting lets the tests compare against fixed lists.
  std::sort(names.begin(), names.end());
  return names;
}

bool IsOneLine(const std::string& text, const std::string& prefix) {
  // The first newline must be the last character, so a second line or a missing line end fails.
  // The prefix must not be empty: for an empty text npos equals size() - 1, and only the prefix
  // check then rejects it.
  return text.rfind(prefix, 0) == 0 && text.find('\n') == text.size() - 1;
}

// A complete PNG: the signature, and the end chunk last.
bool IsWholePng(const std::string& data) {
  static const std::string kSignature = "\x89PNG\r\n\x1a\n";
  static const std::string kEnd("IEND\xae\x42\x60\x82", 8);
  // The size check comes first because the subtraction below would wrap on data shorter than the
  // end mark. Only both ends are examined, which is enough to tell a truncated file from a
  // finished one.
  return data.size() > 40 && data.rfind(kSignature, 0) == 0 &&
         data.compare(data.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

// Needs four bytes from `at` on, as nothing is checked here. The bytes 0, 0, 1, 44 give 1 * 256 +
// 44 = 300.
std::uint32_t BigEndian32(const std::string& d, std::size_t at) {
  std::uint32_t v = 0;
  // The cast keeps bytes of 128 and more from being sign-extended where char is signed, which
  // would set all the higher bits.
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(d[at + i]);
  return v;
}

class Tools : public ::testing::Test {
 protected:
  Tools() {
    std::string pattern = (fs::temp_directory_path() / "vantrel-tools-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the writable buffer. Each test gets its own
    // empty directory, which the checks of file names rely on.
    dir_ = mkdtemp(pattern.data());
  }
  ~Tools() override { fs::remove_all(dir_); }

  TRun Snapshot(std::vector<std::string> args, const TRunOptions& options = {}) {
    // The program's path goes in front as the first argument. It runs in dir_, so relative names
    // in the tests' arguments land there.
    args.insert(args.begin(), VANTREL_SNAPSHOT);
    return RunProgram(dir_, args, options);
  }
  TRun Formconv(std::vector<std::string> args, const TRunOptions& options = {}) {
    args.insert(args.begin(), VANTREL_FORMCONV);
    return RunProgram(dir_, args, options);
  }

  fs::path dir_;
};

TEST_F(Tools, SnapshotRefusesLooseNumbersNamingTheRange) {
  const std::string ticks =
      "vantrel-snapshot: ticks must be a whole number from 0 to 100,000,000, not ";
  const std::string scale = "vantrel-snapshot: scale must be a whole number from 1 to 16, not ";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"x.png", "abc"}, ticks + "'abc'"},
      {{"x.png", "10x"}, ticks + "'10x'"},
      {{"x.png", "4294967296"}, ticks + "'4294967296'"},    // was 0 ticks, wrapped
      {{"x.png", "99999999999"}, ticks + "'99999999999'"},  // was 1.2 billion
      {{"x.png", "100000001"}, ticks + "'100000001'"},
      {{"x.png", "-1"}, ticks + "'-1'"},
      {{"x.png", ""}, ticks + "''"},
      {{"x.png", "+5"}, ticks + "'+5'"},
      {{"x.png", " 5"}, ticks + "' 5'"},
      {{"x.png", "0x10"}, ticks + "'0x10'"},
      {{"x.png", "5", "0"}, scale + "'0'"},
      {{"x.png", "5", "17"}, scale + "'17'"},
      {{"x.png", "5", "2.5"}, scale + "'2.5'"},
      {{"x.png", "1", "2", "3"}, "vantrel-snapshot: expected an output file, ticks and scale"},
      {{"-o", "1"}, "vantrel-snapshot: '-o' is no output file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const TRun run = Snapshot(c.args);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, c.message + "\nusage: vantrel-snapshot out.png [ticks] [scale]\n");
    EXPECT_TRUE(Names(dir_).empty()) << "wrote a file";
  }
}

TEST_F(Tools, SnapshotTakesTheEndsOfItsRanges) {
  ASSERT_EQ(Snapshot({"small.png", "0", "1"}).exit_code, 0);
  const TRun run = Snapshot({"large.png", "0", "16"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string small = ReadFile(dir_ / "small.png"), large = ReadFile(dir_ / "large.png");
  ASSERT_TRUE(IsWholePng(small) && IsWholePng(large));
  // The 8-byte signature and the first chunk's 4-byte length and 4-byte type put the width at
  // offset 16 and the height at 20. IsWholePng has already made sure of more than 40 bytes.
  EXPECT_EQ(BigEndian32(large, 16), 16 * BigEndian32(small, 16));  // IHDR width
  EXPECT_EQ(BigEndian32(large, 20), 16 * BigEndian32(small, 20));  // IHDR height
}

TEST_F(Tools, FormconvFailsWithOneLineAndNoOutput) {
  fs::create_directory(dir_ / "folder");
  WriteFile(dir_ / "garbage.txt", "object Form1: TForm1\n  Left = \n");
  WriteFile(dir_ / "garbage.bin", "TPF0\x06TForm1");
  // Opened without a writer, a FIFO would block for ever: it is refused, as a device is.
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  const struct {
    std::vector<std::string> args;
    std::string message;  // the start of the one line
  } cases[] = {
      {{"to-text", "folder", "out"}, "vantrel-formconv: Cannot read 'folder': Is a directory"},
      {{"to-binary", "missing.txt", "out"},
       "vantrel-formconv: Cannot open 'missing.txt': No such file"},
      {{"to-binary", "fifo", "out"}, "vantrel-formconv: Cannot read 'fifo': not a regular file"},
      {{"to-text", "/dev/zero", "out"},
       "vantrel-formconv: Cannot read '/dev/zero': not a regular file"},
      {{"to-binary", "garbage.txt", "out"}, "vantrel-formconv: garbage.txt: "},
      {{"to-text", "garbage.bin", "out"}, "vantrel-formconv: garbage.bin: "},
      {{"to-binary", VANTREL_FORM_TEXT, "folder"},
       "vantrel-formconv: Cannot write 'folder': Is a dir"},
      {{"to-binary", VANTREL_FORM_TEXT, "no/such/dir"},
       "vantrel-formconv: Cannot write 'no/such/dir'"},
      {{"to-binary", VANTREL_FORM_TEXT, "/dev/full"}, "vantrel-formconv: Cannot write '/dev/full'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const TRun run = Formconv(c.args);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(IsOneLine(run.err, c.message)) << run.err;
    EXPECT_EQ(Names(dir_),
              (std::vector<std::string>{"fifo", "folder", "garbage.bin", "garbage.txt"}));
  }
  // A file that opens but cannot be read, where the system has one.
  if (access("/proc/self/mem", R_OK) == 0) {
    const TRun run = Formconv({"to-text", "/proc/self/mem", "out"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(IsOneLine(run.err, "vantrel-formconv: Cannot read '/proc/self/mem': ")) << run.err;
  }
}

TEST_F(Tools, FormconvRefusesAWrongCommandLine) {
  const std::vector<std::string> cases[] = {
      {}, {"to-text"}, {"to-text", "a"}, {"to-text", "a", "b", "c"}, {"to-pdf", "a", "b"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const TRun run = Formconv(args);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("usage: vantrel-formconv to-binary in.txt out.bin\n"),
              std::string::npos);
  }
}

TEST_F(Tools, FormconvConvertsBothWays) {
  ASSERT_EQ(Formconv({"to-text", VANTREL_FORM_BINARY, "form.txt"}).exit_code, 0);
  ASSERT_EQ(Formconv({"to-binary", "form.txt", "form.bin"}).exit_code, 0);
  // The second run reads what the first wrote, so equal bytes mean that the text form loses
  // nothing of this form.
  EXPECT_EQ(ReadFile(dir_ / "form.bin"), ReadFile(VANTREL_FORM_BINARY));
  EXPECT_EQ(ReadFile(dir_ / "form.txt").rfind("object Form1: TForm1\n", 0), 0u);
}

// A write that fails part-way (here at the file-size limit) leaves neither a truncated target
// nor the temporary file, and an existing target keeps its old content.
TEST_F(Tools, AFailedWriteLeavesNoHalfFile) {
  // Each limit must stay below the size of the tool's full output, or the write would succeed and
  // the case would test nothing. Both tools write to "out.png", so the same checks serve both.
  const struct {
    const char* tool;
    std::vector<std::string> args;
    rlim_t limit;
  } cases[] = {
      {VANTREL_SNAPSHOT, {"out.png", "10", "8"}, 8192},
      {VANTREL_FORMCONV, {"to-text", VANTREL_FORM_BINARY, "out.png"}, 4096},
  };
  for (const auto& c : cases) {
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(std::string(c.tool) + (existing ? " over an existing file" : ""));
      if (existing) WriteFile(dir_ / "out.png", "old content");
      std::vector<std::string> argv = c.args;
      argv.insert(argv.begin(), c.tool);
      const TRun run = RunProgram(dir_, argv, {.file_size_limit = c.limit});
      // Writing past the file-size limit raises SIGXFSZ, which by default ends the process. Signal
      // 0 shows that the tool lived on to clean up and report.
      EXPECT_EQ(run.signal, 0);
      EXPECT_EQ(run.exit_code, 1);
      EXPECT_TRUE(IsOneLine(run.err, fs::path(c.tool).filename().string() + ": Cannot write"))
          << run.err;
      // Checked apart from the start of the line because the tools word it differently: snapshot
      // puts "PNG file" before the name.
      EXPECT_NE(run.err.find("'out.png'"), std::string::npos) << run.err;
      EXPECT_EQ(Names(dir_),
                existing ? std::vector<std::string>{"out.png"} : std::vector<std::string>{});
      if (existing) {
        EXPECT_EQ(ReadFile(dir_ / "out.png"), "old content");
      }
      // Each round must start without the target. Removing a file that is not there is no error.
      fs::remove(dir_ / "out.png");
    }
  }
}

// What the headless window system keeps of a run stays the same size however long it runs:
// a thousand times more ticks take no more memory.
TEST_F(Tools, ASnapshotOfAMillionTicksHoldsNoMoreMemoryThanOneOfAThousand) {
  // Under the address checks freed memory is kept aside for a while (their quarantine), which a
  // long run fills; the programs run here are told to reuse it at once.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string kept = asan != nullptr ? asan : "";
  setenv("ASAN_OPTIONS", (kept.empty() ? "" : kept + ":").append("quarantine_size_mb=0").c_str(),
         1);
  const TRun short_run = Snapshot({"short.png", "1000"});
  const TRun long_run = Snapshot({"long.png", "1000000"});
  if (asan != nullptr)
    setenv("ASAN_OPTIONS", kept.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
  ASSERT_EQ(short_run.exit_code, 0) << short_run.err;
  ASSERT_EQ(long_run.exit_code, 0) << long_run.err;
  // The heap's own rounding and the address checks' bookkeeping aside (a megabyte and a half
  // under them): a record that grew would take a hundred megabytes.
  EXPECT_LE(long_run.peak_kib, short_run.peak_kib + 4096)
      << "1000 ticks: " << short_run.peak_kib << " KiB, 1000000 ticks: " << long_run.peak_kib
      << " KiB";
}

TEST_F(Tools, SnapshotWritesADeviceDirectly) {
  const TRun full = Snapshot({"/dev/full", "1"});
  EXPECT_EQ(full.exit_code, 1);
  EXPECT_TRUE(IsOneLine(full.err, "vantrel-snapshot: Cannot write PNG file '/dev/full': "))
      << full.err;
  const TRun out = Snapshot({"/dev/stdout", "1"});
  EXPECT_EQ(out.exit_code, 0) << out.err;
  EXPECT_TRUE(IsWholePng(out.out));
}

// The new file replaces the old one whole, with the old one's permissions; a link stays a link.
TEST_F(Tools, AWriteReplacesTheTargetAndKeepsItsLinkAndMode) {
  WriteFile(dir_ / "shot.png", "old");
  // 0640 differs from the 0600 of a typical temporary file and from the usual 0644, so it can
  // hardly appear below unless it was carried over.
  fs::permissions(dir_ / "shot.png", fs::perms(0640));
  fs::create_symlink("shot.png", dir_ / "link.png");
  const TRun run = Snapshot({"link.png", "1"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // is_symlink looks at the link itself. Replacing the name given on the command line, instead of
  // the file it leads to, would turn link.png into a plain file and leave "old" in shot.png.
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
  EXPECT_TRUE(IsWholePng(ReadFile(dir_ / "shot.png")));
  EXPECT_EQ(fs::status(dir_ / "shot.png").permissions(), fs::perms(0640));
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"link.png", "shot.png"}));
}

TEST_F(Tools, SnapshotShowsProgressOnlyOnATerminal) {
  const TRun shown = Snapshot({"a.png", "10000"}, {.file_size_limit = {}, .terminal = true});
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_NE(shown.err.find("\rvantrel-snapshot: tick 0 of 10,000 (0%)"), std::string::npos)
      << shown.err;
  // The last state stays, on a line of its own (the terminal turns "\n" into "\r\n").
  EXPECT_NE(shown.err.find("\rvantrel-snapshot: tick 10,000 of 10,000 (100%)\r\n"),
            std::string::npos)
      << shown.err;

  const TRun piped = Snapshot({"b.png", "10000"});
  EXPECT_EQ(piped.exit_code, 0);
  EXPECT_EQ(piped.err, "");
  const TRun short_run = Snapshot({"c.png", "9999"}, {.file_size_limit = {}, .terminal = true});
  EXPECT_EQ(short_run.exit_code, 0);
  EXPECT_EQ(short_run.err, "");
}

}  // namespace
