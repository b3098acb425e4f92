// A preload library of the program benchmark: notes the time of every present a program makes,
// without changing what the program does: SDL's window-surface updates, and the shared-memory
// puts of the class library's own way to the X server, where the last put of a present is the
// one that asks for its completion. At exit it writes one line per present,
// "<nanoseconds> <areas>" on CLOCK_MONOTONIC, to the file named by VANTREL_PRESENT_LOG.
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <xcb/shm.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t kMax = 1 << 20;  // hours of presents at 100 a second
struct Entry {
  std::uint64_t time;
  int areas;
};
Entry* entries = nullptr;
std::atomic<std::size_t> count{0};
int puts_in_present = 0;

void Note(int areas) {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const std::size_t i = count.fetch_add(1);
  if (entries != nullptr && i < kMax)
    entries[i] = Entry{static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec, areas};
}

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void Start() {
  entries = static_cast<Entry*>(std::calloc(kMax, sizeof(Entry)));
}

__attribute__((destructor)) void Finish() {
  const char* path = std::getenv("VANTREL_PRESENT_LOG");
  if (path == nullptr || entries == nullptr) return;
  std::FILE* f = std::fopen(path, "w");
  if (f == nullptr) return;
  const std::size_t n = std::min(count.load(), kMax);
  for (std::size_t i = 0; i < n; ++i)
    std::fprintf(f, "%llu %d\n", static_cast<unsigned long long>(entries[i].time),
                 entries[i].areas);
  std::fclose(f);
}

}  // namespace

extern "C" {

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects) {
  static auto real = Next<int (*)(SDL_Window*, const SDL_Rect*, int)>(__func__);
  const int result = real(window, rects, numrects);
  Note(numrects);
  return result;
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static auto real = Next<int (*)(SDL_Window*)>(__func__);
  const int result = real(window);
  Note(1);
  return result;
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x,
                                    uint16_t src_y, uint16_t src_width, uint16_t src_height,
                                    int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
                                    uint8_t send_event, xcb_shm_seg_t shmseg, uint32_t offset) {
  static auto real = Next<decltype(&xcb_shm_put_image)>(__func__);
  const xcb_void_cookie_t cookie =
      real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x,
           dst_y, depth, format, send_event, shmseg, offset);
  ++puts_in_present;
  if (send_event != 0) {
    Note(puts_in_present);
    puts_in_present = 0;
  }
  return cookie;
}

}  // extern "C"
