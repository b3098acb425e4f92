// TFileWatch: tells when a file has been written or put in place anew, through inotify on its
// folder: editors and tools write a new file and rename it over the old one, and a watch on the
// file itself would stay with the old one.
#pragma once

#include <string>

namespace mon {

class TFileWatch {
 public:
  // Raises rtl::EInOutError when the folder cannot be watched.
  explicit TFileWatch(const std::string& path);
  ~TFileWatch();
  TFileWatch(const TFileWatch&) = delete;
  TFileWatch& operator=(const TFileWatch&) = delete;

  // The descriptor to wait on: readable when events have come.
  int Fd() const { return fd_; }
  // Reads the events that have come, without waiting; true when one of them was the file being
  // written and closed, or moved into place.
  bool Changed();

 private:
  int fd_ = -1;
  std::string name_;  // the file's name within its folder
};

}  // namespace mon
