/// @file
/// Exception classes of the run-time and class library. Every failure the system defines is one
/// of these; each carries the message that is shown to the user.
#pragma once

#include <exception>
#include <string>
#include <utility>

/// The run-time: the system's numbers (the extended type, rounding, checked division), its
/// exceptions, texts and the short string, and the process's random generator.
namespace rtl {

/// The base of every failure the system defines: the application object shows Message() in an
/// error box when one leaves an event handler.
class Exception : public std::exception {
 public:
  /// The message as the user reads it, without a final full stop (the box adds one).
  explicit Exception(std::string message) : message_(std::move(message)) {}
  /// The message given to the constructor.
  const std::string& Message() const noexcept { return message_; }
  /// The same message, for code that catches std::exception.
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

/// Floating-point failures.
class EMathError : public Exception {
  using Exception::Exception;
};
/// "Invalid floating point operation": NaN, 0 / 0, a value out of an integer's range.
class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};
/// "Floating point division by zero": x / 0 with x not 0.
class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};
/// "Floating point overflow": a finite result beyond the type's range.
class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

/// Integer failures.
class EIntError : public Exception {
  using Exception::Exception;
};
/// "Division by zero" of integers.
class EDivByZero : public EIntError {
 public:
  EDivByZero() : EIntError("Division by zero") {}
};

/// An assignment between classes that do not fit: "Cannot assign a TFoo to a TBar".
class EConvertError : public Exception {
  using Exception::Exception;
};
/// An operation the object's state does not allow: "Control 'X' has no parent window".
class EInvalidOperation : public Exception {
  using Exception::Exception;
};
/// A duplicate or invalid component name.
class EComponentError : public Exception {
  using Exception::Exception;
};
/// Unreadable or unknown picture data.
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};
/// A resource of the system that ran out ("Not enough timers available"), or no display.
class EOutOfResources : public Exception {
  using Exception::Exception;
};
/// A file that cannot be opened, created or written; the message names it.
class EInOutError : public Exception {
  using Exception::Exception;
};
/// Memory that could not be had: raised before anything changed, in place of std::bad_alloc, so
/// that it is reported like every other failure.
class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception("Out of memory") {}
};
/// A menu item put into two menus, or into itself.
class EMenuError : public Exception {
  using Exception::Exception;
};
/// No usable font face at all.
class EFontError : public Exception {
  using Exception::Exception;
};
/// "Resource TMyForm not found": TApplication::CreateForm of a class without a form description.
class EResNotFound : public Exception {
  using Exception::Exception;
};
/// Form streams: the base of read and write errors.
class EFilerError : public Exception {
  using Exception::Exception;
};
/// A form description that cannot be read; the message names where.
class EReadError : public EFilerError {
  using EFilerError::EFilerError;
};
/// A value a form stream cannot hold.
class EWriteError : public EFilerError {
  using EFilerError::EFilerError;
};
/// "Class TFoo not found": a form description names a class the registry does not have.
class EClassNotFound : public EFilerError {
  using EFilerError::EFilerError;
};

}  // namespace rtl
