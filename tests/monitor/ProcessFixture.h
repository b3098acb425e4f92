// Processes a test starts through the monitor: the number a command wrote once it started, and
// whether a process has ended, each waited for as an event (the process's pidfd, the folder's
// inotify) up to a deadline that only bounds a failure.
#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace monitor_test {

// Milliseconds left until `end`, at least 0.
inline int MsUntil(std::chrono::steady_clock::time_point end) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Whether the process `pid` has ended (gone, or a zombie nobody reaps), waiting for it up to a
// deadline that only bounds a failure. A pidfd becomes readable when its process exits, child
// of ours or not.
inline bool Ended(pid_t pid) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return errno == ESRCH;
  pollfd exited{fd, POLLIN, 0};
  const int ready = ::poll(&exited, 1, 10'000);
  ::close(fd);
  return ready > 0;
}

// The number a command wrote into `file` once it started (a whole line: the writer has finished
// it); 0 when it did not within the deadline.
inline pid_t PidFrom(const std::filesystem::path& file) {
  const int watch = ::inotify_init1(IN_CLOEXEC);
  if (watch < 0) return 0;
  ::inotify_add_watch(watch, file.parent_path().c_str(),
                      IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  pid_t found = 0;
  for (;;) {
    std::ifstream in(file);
    pid_t pid = 0;
    std::string rest;
    if (in >> pid && pid > 0 && std::getline(in, rest)) {
      found = pid;
      break;
    }
    pollfd changed{watch, POLLIN, 0};
    if (::poll(&changed, 1, MsUntil(end)) <= 0) break;
    char events[4096];
    (void)!::read(watch, events, sizeof events);
  }
  ::close(watch);
  return found;
}

}  // namespace monitor_test
