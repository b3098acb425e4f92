// Processes a test starts through the monitor: the number a command wrote once it started, and
// whether a process has ended, each waited for up to a deadline that only bounds a failure.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace monitor_test {

// Whether the process `pid` has ended (gone, or a zombie nobody reaps), waiting for it up to a
// deadline that only bounds a failure.
inline bool Ended(pid_t pid) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const std::size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z')
      return true;
    if (std::chrono::steady_clock::now() > end) return false;
    ::usleep(10000);
  }
}

// The number a command wrote into `file` once it started; 0 when it did not within the
// deadline.
inline pid_t PidFrom(const std::filesystem::path& file) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(file);
    pid_t pid = 0;
    std::string rest;
    if (in >> pid && pid > 0 && std::getline(in, rest)) return pid;
    ::usleep(10000);
  }
  return 0;
}

}  // namespace monitor_test
