/// @file
/// Memory that cannot be had, reported as our own exception at the edge of a library call.
#pragma once

#include <new>
#include <stdexcept>
#include <utility>

#include "rtl/Exceptions.h"

namespace rtl {

/// Runs `f` and returns what it returns; where it runs out of memory (std::bad_alloc, or a size
/// that no container can hold) raises EOutOfMemory instead, so that callers that report our
/// errors report this one too.
template <class F>
decltype(auto) TranslateOutOfMemory(F&& f) {
  try {
    return std::forward<F>(f)();
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  } catch (const std::length_error&) {
    throw EOutOfMemory();
  }
}

}  // namespace rtl
