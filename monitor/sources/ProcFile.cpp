#include "monitor/sources/ProcFile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "rtl/FileDescriptor.h"

namespace mon {

namespace {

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

bool TProcFile::Open(rtl::TFileDescriptor& fd) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  fd.Reset(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.Get() < 0) return Fail("cannot open", errno);
  struct stat info;
  if (::fstat(fd.Get(), &info) != 0) return Fail("cannot read", errno);
  if (!S_ISREG(info.st_mode)) return Fail("not a regular file", 0);
  return true;
}

bool TProcFile::Read(std::size_t lines) {
  error_.clear();
  size_ = 0;
  if (buffer_.empty()) buffer_.resize(kFirstSize);
  if (kept_.Get() >= 0) {
    if (ReadFrom(kept_.Get(), lines)) return true;
    kept_.Reset(-1);  // opened again next time: the file may have gone and come back
    return false;
  }
  rtl::TFileDescriptor fd(-1);
  if (!Open(fd) || !ReadFrom(fd.Get(), lines)) return false;
  struct statfs where;
  if (::fstatfs(fd.Get(), &where) == 0 &&
      (where.f_type == PROC_SUPER_MAGIC || where.f_type == SYSFS_MAGIC))
    kept_ = std::move(fd);
  return true;
}

bool TProcFile::ReadFrom(int fd, std::size_t lines) {
  // From offset 0 with pread: a descriptor held open needs no seek, and the kernel writes the
  // text anew for a reading that starts there.
  std::size_t size = 0, ends = 0;
  for (;;) {
    if (size == buffer_.size()) {
      if (buffer_.size() >= kMaxSize) return Fail("larger than 16 MiB", 0);
      buffer_.resize(buffer_.size() * 2);
    }
    const ssize_t n =
        ::pread(fd, buffer_.data() + size, buffer_.size() - size, static_cast<off_t>(size));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail("cannot read", errno);
    }
    if (n == 0) {
      size_ = size;
      return true;
    }
    // Enough lines: the rest is not asked for, nor is the end of the file looked for.
    if (lines > 0) {
      ends += static_cast<std::size_t>(
          std::count(buffer_.data() + size, buffer_.data() + size + n, '\n'));
      if (ends >= lines) {
        size_ = size + static_cast<std::size_t>(n);
        return true;
      }
    }
    size += static_cast<std::size_t>(n);
  }
}

}  // namespace mon
