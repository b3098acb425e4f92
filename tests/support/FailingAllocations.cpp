#include "FailingAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Allocations left before the one that fails; 0 when not counting.
std::atomic<long> g_countdown{0};
std::atomic<bool> g_struck{false};

}  // namespace

namespace test_support {

void FailAllocation(long n) {
  g_struck = false;
  g_countdown = n;
}

bool StopFailingAllocations() {
  g_countdown = 0;
  return g_struck.exchange(false);
}

}  // namespace test_support

// The array and non-throwing forms are replaced too: the library's would call these, but a
// sanitizer's runtime replaces them with its own, whose blocks these would then free.
void* operator new(std::size_t size) {
  if (g_countdown.load(std::memory_order_relaxed) > 0 && --g_countdown == 0) {
    g_struck = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

void* operator new[](std::size_t size) {
  return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return ::operator new(size, std::nothrow);
}

void operator delete[](void* p) noexcept {
  std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
