// A window's pixels on a Wayland compositor: buffers of shared memory (wl_shm, each in a memfd
// of its own), reused once the compositor releases them. Each buffer knows what it lacks of
// what the window shows (the areas put through the other buffers since it was last written),
// so that a put copies only what changed. Internal to the Wayland layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "ui/forms/DirtyAreas.h"
#include "ui/graphics/Types.h"

struct wl_buffer;
struct wl_shm;

namespace ui {

// One buffer: `width` x `height` pixels 0x00RRGGBB (XRGB8888), rows `width` apart.
struct TShmBuffer {
  wl_buffer* buffer = nullptr;
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::size_t bytes = 0;
  bool busy = false;  // attached, and not yet released by the compositor
  TDirtyAreas stale;  // what it lacks of what the window shows
};

class TShmBuffers {
 public:
  // At most this many buffers: one shown, one the compositor may still read, one to write.
  static constexpr std::size_t kMaxBuffers = 3;

  explicit TShmBuffers(wl_shm* shm) : shm_(shm) {}
  ~TShmBuffers();
  TShmBuffers(const TShmBuffers&) = delete;
  TShmBuffers& operator=(const TShmBuffers&) = delete;

  // A buffer of `width` x `height` can be had now (one is free, or there is room for one).
  bool Available(int width, int height) const;
  // A free buffer of `width` x `height`, made when there is none (holding nothing: all of it
  // stale). Null while every buffer is busy. Raises rtl::EOutOfMemory when the memory for a new
  // one cannot be had.
  TShmBuffer* Take(int width, int height);
  // `shown` was attached with `areas` written anew: the other buffers lack them from now on.
  void Attached(TShmBuffer& shown, std::span<const TRect> areas);
  // Every buffer lacks everything (the window shows nothing of them any more).
  void Forget();

 private:
  static void Released(void* data, wl_buffer* buffer);
  void Free(std::unique_ptr<TShmBuffer>& buffer);
  std::unique_ptr<TShmBuffer> Make(int width, int height);

  wl_shm* shm_;
  std::vector<std::unique_ptr<TShmBuffer>> buffers_;
};

}  // namespace ui
