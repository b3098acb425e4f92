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

// The ordinary forms; the array and non-throwing ones below go through them.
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

// The other forms, so that every allocation of the program goes the same way (the sanitizers
// check that what one form took, the matching form gives back).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* operator new[](std::size_t size) {
  return ::operator new(size);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return ::operator new(size, tag);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

void operator delete[](void* p) noexcept {
  std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
