/// @file
/// A file descriptor owned by one object and closed on every way out.
#pragma once

#include <unistd.h>

namespace rtl {

/// Owns one file descriptor and closes it when it goes.
class TFileDescriptor {
 public:
  /// Takes `fd` over (-1: none).
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  ~TFileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  /// Takes `other`'s descriptor over; `other` holds none afterwards.
  TFileDescriptor(TFileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  /// Closes the descriptor held, then takes `other`'s over.
  TFileDescriptor& operator=(TFileDescriptor&& other) noexcept {
    if (this != &other) {
      Reset(other.fd_);
      other.fd_ = -1;
    }
    return *this;
  }

  /// Closes the descriptor held, if any, and holds `fd` instead.
  void Reset(int fd) {
    if (fd_ >= 0 && fd_ != fd) ::close(fd_);
    fd_ = fd;
  }

  /// The descriptor, -1 for none.
  int Get() const { return fd_; }
  /// Closes now, so that an error of the close itself is seen; false with errno set.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace rtl
