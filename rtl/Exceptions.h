// Exception classes of the run-time and class library. Every failure the system defines is one
// of these; each carries the message that is shown to the user.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace rtl {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Floating-point failures.
class EMathError : public Exception {
  using Exception::Exception;
};
class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};
class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};
class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

// Integer failures.
class EIntError : public Exception {
  using Exception::Exception;
};
class EDivByZero : public EIntError {
 public:
  EDivByZero() : EIntError("Division by zero") {}
};

// Class-library failures.
class EConvertError : public Exception {  // e.g. "Cannot assign a TFoo to a TBar"
  using Exception::Exception;
};
class EInvalidOperation : public Exception {  // e.g. "Control 'X' has no parent window"
  using Exception::Exception;
};
class EComponentError : public Exception {  // duplicate or invalid component names
  using Exception::Exception;
};
class EInvalidGraphic : public Exception {  // unreadable or unknown picture data
  using Exception::Exception;
};
class EOutOfResources : public Exception {  // e.g. "Not enough timers available"
  using Exception::Exception;
};
class EInOutError : public Exception {  // files that cannot be created or written
  using Exception::Exception;
};
// Memory that could not be had: raised before anything changed, in place of std::bad_alloc, so
// that it is reported like every other failure.
class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception("Out of memory") {}
};
class EMenuError : public Exception {  // a menu item put into two menus, or into itself
  using Exception::Exception;
};
class EFontError : public Exception {  // no usable font face at all
  using Exception::Exception;
};
class EResNotFound : public Exception {  // "Resource TMyForm not found": a form without one
  using Exception::Exception;
};
class EFilerError : public Exception {  // form streams: base of read and write errors
  using Exception::Exception;
};
class EReadError : public EFilerError {
  using EFilerError::EFilerError;
};
class EWriteError : public EFilerError {
  using EFilerError::EFilerError;
};
class EClassNotFound : public EFilerError {
  using EFilerError::EFilerError;
};

}  // namespace rtl
