// TShmMemory: pixel memory that the X server can read where it lies (MIT-SHM). Each block is a
// memory file of its own, mapped here and handed to the server by its descriptor when a put
// first reads it (TShmImage), so that a form drawing into such a block is shown without a copy.
// Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>

namespace ui {

class TShmMemory final : public std::pmr::memory_resource {
 public:
  // The one such memory of the program. It lives as long as the program: a form keeps its
  // pixels in it after its window has gone.
  static TShmMemory& Instance();

  // What the server needs to read a block: its memory file, where the pixels begin in it and
  // how long it is; `serial` tells blocks apart (an address may be used again).
  struct TBlock {
    int fd = -1;
    std::size_t offset = 0;
    std::size_t bytes = 0;
    std::uint64_t serial = 0;
  };
  // The block that `pixels`, as allocated here, begin.
  static TBlock BlockOf(const void* pixels);

 private:
  TShmMemory() = default;
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
};

}  // namespace ui
