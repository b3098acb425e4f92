// Pixel memory that fails on demand: installed for the life of the object, it refuses every
// allocation while `failing` is set, as a full heap would, and serves the others from the heap.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <new>

#include "ui/graphics/Surface.h"

namespace test_support {

class FailingPixelMemory : public std::pmr::memory_resource {
 public:
  FailingPixelMemory() : previous_(ui::SetPixelMemory(this)) {}
  ~FailingPixelMemory() override { ui::SetPixelMemory(previous_); }
  FailingPixelMemory(const FailingPixelMemory&) = delete;
  FailingPixelMemory& operator=(const FailingPixelMemory&) = delete;

  bool failing = true;
  int refused = 0;

 private:
  void* do_allocate(std::size_t bytes, std::size_t align) override {
    if (failing) {
      ++refused;
      throw std::bad_alloc();
    }
    return std::pmr::new_delete_resource()->allocate(bytes, align);
  }
  void do_deallocate(void* p, std::size_t bytes, std::size_t align) override {
    std::pmr::new_delete_resource()->deallocate(p, bytes, align);
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
  std::pmr::memory_resource* previous_;
};

}  // namespace test_support
