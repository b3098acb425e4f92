// Running a program as a user does, for the tests of the tools and programs: its exit code or
// signal, what it wrote, how long it took and the most memory it held.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace program_test {

namespace fs = std::filesystem;

struct TRun {
  int exit_code = -1;  // -1 when a signal ended the program
  int signal = 0;
  std::string out, err;  // with a terminal, everything is in `err`
  double seconds = 0;    // from start to end
  long peak_kib = 0;     // the most memory it held (resident), in KiB
};

struct TRunOptions {
  std::optional<rlim_t> file_size_limit;  // RLIMIT_FSIZE, in bytes
  bool terminal = false;                  // standard output and error on a pseudo-terminal
  std::string input = "/dev/null";        // standard input, without a terminal
};

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

[[noreturn]] inline void Exec(const std::vector<std::string>& argv, const TRunOptions& options) {
  if (options.file_size_limit) {
    const rlimit limit{*options.file_size_limit, *options.file_size_limit};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

inline TRun Finish(pid_t pid, TRun run, std::chrono::steady_clock::time_point start) {
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peak_kib = usage.ru_maxrss;
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

// Runs a program in `dir` and waits for it; its output goes through files (or the terminal).
inline TRun RunProgram(const fs::path& dir, const std::vector<std::string>& argv,
                       const TRunOptions& options = {}) {
  TRun run;
  const auto start = std::chrono::steady_clock::now();
  if (options.terminal) {
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      Exec(argv, options);
    }
    char buffer[4096];
    for (;;) {  // until the program closes the terminal (EIO on Linux)
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      run.err.append(buffer, static_cast<std::size_t>(n));
    }
    close(master);
    return Finish(pid, run, start);
  }
  const fs::path out = dir / "..stdout", err = dir / "..stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int i = open(options.input.c_str(), O_RDONLY);
    dup2(i, 0);
    dup2(o, 1);
    dup2(e, 2);
    Exec(argv, options);
  }
  run = Finish(pid, run, start);
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  fs::remove(out);
  fs::remove(err);
  return run;
}

}  // namespace program_test
