// TProcFile: reads one file below a root folder (normally /proc) whole, into a buffer it keeps
// for the next reading. Kernel files report no size, so the buffer grows as the text does, up
// to a limit that guards against a root pointing at something endless.
//
// A kernel file (one on the proc or sysfs file system) stays open between readings and is read
// again from its start with pread: the kernel writes its text anew for every reading at offset 0,
// so nothing of the old one is seen, and opening and closing it (a path walk each time) is saved.
// Any other file (a copy of kernel files in a test's folder) is opened anew for every reading,
// since it may have been replaced meanwhile.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/FileDescriptor.h"

namespace mon {

class TProcFile {
 public:
  // The largest text read; longer files are refused.
  static constexpr std::size_t kMaxSize = 16u << 20;

  // `root` is a folder ("/proc" or a copy of its files); `name` is relative to it ("net/dev").
  TProcFile(std::string_view root, std::string_view name);

  // The path read, root and name joined.
  const std::string& Path() const { return path_; }

  // Reads the file anew. On success returns true and Text() holds its contents; otherwise
  // returns false and Error() says why ("<path>: cannot open: No such file or directory"), and
  // the next reading opens the file again. Only regular files are read: a FIFO or a device
  // below the root is refused, never waited on. With `lines`, reads no further than is needed
  // for the first that many complete lines (the whole file when it has fewer).
  bool Read(std::size_t lines = 0);
  std::string_view Text() const { return {buffer_.data(), size_}; }
  const std::string& Error() const { return error_; }
  // Whether the file is held open between readings (a kernel file, once read).
  bool KeptOpen() const { return kept_.Get() >= 0; }

 private:
  bool Open(rtl::TFileDescriptor& fd);
  bool ReadFrom(int fd, std::size_t lines);
  bool Fail(std::string_view what, int error_number);

  std::string path_;
  std::vector<char> buffer_;
  std::size_t size_ = 0;
  std::string error_;
  rtl::TFileDescriptor kept_{-1};  // the kernel file's, between readings
};

}  // namespace mon
