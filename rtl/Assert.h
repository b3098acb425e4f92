/// @file
/// VANTREL_ASSERT: an invariant the code relies on, checked in Debug and sanitizer builds and
/// compiled out elsewhere (the fast paths depend on it and must not pay for checking it).
#pragma once

#include <cstdio>
#include <cstdlib>

#if !defined(NDEBUG) || defined(VANTREL_CHECKS)
/// Stops the program with the condition's text, file and line when `condition` is false.
#define VANTREL_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::rtl::AssertionFailed(#condition, __FILE__, __LINE__))
#else
#define VANTREL_ASSERT(condition) static_cast<void>(0)
#endif

namespace rtl {

/// Reports a broken invariant on standard error and aborts; what VANTREL_ASSERT calls.
[[noreturn]] inline void AssertionFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
  std::abort();
}

}  // namespace rtl
