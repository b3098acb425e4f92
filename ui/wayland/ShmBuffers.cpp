#include "ShmBuffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <new>

#include "rtl/Exceptions.h"

namespace ui {

TShmBuffers::~TShmBuffers() {
  for (auto& buffer : buffers_) Free(buffer);
}

void TShmBuffers::Free(std::unique_ptr<TShmBuffer>& buffer) {
  if (buffer == nullptr) return;
  if (buffer->buffer != nullptr) wl_buffer_destroy(buffer->buffer);
  if (buffer->pixels != nullptr) munmap(buffer->pixels, buffer->bytes);
  buffer.reset();
}

void TShmBuffers::Released(void* data, wl_buffer*) {
  static_cast<TShmBuffer*>(data)->busy = false;
}

bool TShmBuffers::Available(int width, int height) const {
  std::size_t kept = 0;
  for (const auto& b : buffers_) {
    if (!b->busy && b->width == width && b->height == height) return true;
    // A free buffer of another size makes room for one of this size.
    if (b->busy) ++kept;
  }
  return kept < kMaxBuffers;
}

std::unique_ptr<TShmBuffer> TShmBuffers::Make(int width, int height) {
  auto made = std::make_unique<TShmBuffer>();
  made->width = width;
  made->height = height;
  made->bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  const int fd = memfd_create("vantrel-window", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) throw rtl::EOutOfMemory();
  if (ftruncate(fd, static_cast<off_t>(made->bytes)) != 0) {
    close(fd);
    throw rtl::EOutOfMemory();
  }
  void* pixels = mmap(nullptr, made->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    close(fd);
    throw rtl::EOutOfMemory();
  }
  made->pixels = static_cast<std::uint32_t*>(pixels);
  // The compositor maps the same memory; the pool is needed only to make the buffer.
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(made->bytes));
  made->buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  static const wl_buffer_listener listener = {&TShmBuffers::Released};
  wl_buffer_add_listener(made->buffer, &listener, made.get());
  made->stale.Add(TRect{0, 0, width, height});
  return made;
}

TShmBuffer* TShmBuffers::Take(int width, int height) {
  for (const auto& b : buffers_)
    if (!b->busy && b->width == width && b->height == height) return b.get();
  // Free buffers of another size go first: the window has a new size.
  for (auto& b : buffers_)
    if (!b->busy && (b->width != width || b->height != height)) Free(b);
  std::erase(buffers_, nullptr);
  if (buffers_.size() >= kMaxBuffers) return nullptr;
  try {
    buffers_.reserve(kMaxBuffers);
    buffers_.push_back(Make(width, height));
  } catch (const std::bad_alloc&) {
    throw rtl::EOutOfMemory();
  }
  return buffers_.back().get();
}

void TShmBuffers::Attached(TShmBuffer& shown, std::span<const TRect> areas) {
  shown.busy = true;
  shown.stale.Clear();
  // Each within its own bounds: a buffer of an earlier size, still busy, may be of use again.
  for (const auto& b : buffers_)
    if (b.get() != &shown)
      for (const TRect& r : areas) b->stale.Add(Intersect(r, TRect{0, 0, b->width, b->height}));
}

void TShmBuffers::Forget() {
  for (const auto& b : buffers_) {
    b->stale.Clear();
    b->stale.Add(TRect{0, 0, b->width, b->height});
  }
}

}  // namespace ui
