/*
 * Reads a file into a buffer that outlives the call, so later readings reuse its room. Read opens
 * the path afresh each time, accepts only a regular file and goes on until a read returns 0 bytes.
 * Failures pass through Fail, which also empties the text, so that no partial contents are left to
 * see.
 */
#include "monitor/sources/ProcFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "rtl/FileDescriptor.h"

namespace mon {

namespace {

using TFd = rtl::TFileDescriptor;

// Most kernel files fit at once; the buffer doubles from here when one does not.
constexpr std::size_t kFirstSize = 8192;

}  // namespace

TProcFile::TProcFile(std::string_view root, std::string_view name) {
  path_.assign(root);
  if (!path_.empty() && path_.back() != '/') path_ += '/';
  path_.append(name);
}

bool TProcFile::Fail(std::string_view what, int error_number) {
  error_ = path_ + ": " + std::string(what);
  if (error_number != 0) error_ += std::string(": ") + std::strerror(error_number);
  size_ = 0;
  return false;
}

bool TProcFile::Read() {
  error_.clear();
  size_ = 0;
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  TFd fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.Get() < 0) return Fail("cannot open", errno);
  struct stat info;
  if (::fstat(fd.Get(), &info) != 0) return Fail("cannot read", errno);
  if (!S_ISREG(info.st_mode)) return Fail("not a regular file", 0);
  if (buffer_.empty()) buffer_.resize(kFirstSize);
  for (;;) {
    // A full buffer must grow before the next read: asked for 0 bytes, read would return 0 and
    // look like the end of the file.
    if (size_ == buffer_.size()) {
      if (buffer_.size() >= kMaxSize) return Fail("larger than 16 MiB", 0);
      buffer_.resize(buffer_.size() * 2);
    }
    ssize_t n = ::read(fd.Get(), buffer_.data() + size_, buffer_.size() - size_);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail("cannot read", errno);
    }
    if (n == 0) return true;
    size_ += static_cast<std::size_t>(n);
  }
}

}  // namespace mon
