/*
 * Turns inotify events on a folder into a yes or no about one file name: the constructor splits
 * the path and opens the watch, and Changed drains the queue and compares names.
 */
#include "FileWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "rtl/Exceptions.h"

namespace mon {

TFileWatch::TFileWatch(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "/strip.txt" has its slash at 0, where substr(0, 0) would give an empty folder name, hence
  // "/".
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0 ||
      ::inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR) < 0) {
    // Saved first, since close may overwrite errno; the destructor does not run when a constructor
    // throws.
    const int error = errno;
    if (fd_ >= 0) ::close(fd_);
    throw rtl::EInOutError("Cannot watch '" + path + "' for changes: " + std::strerror(error));
  }
}

TFileWatch::~TFileWatch() {
  ::close(fd_);
}

bool TFileWatch::Changed() {
  bool changed = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return changed;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && name_ == event->name) changed = true;
      // `len` counts the name's padding too, so this lands on the next event.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

}  // namespace mon
