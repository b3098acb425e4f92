// A preload library of the program benchmark: notes the time of every present a program makes
// (SDL's window-surface updates), without changing
// what the program does. At exit it writes one line per present, "<nanoseconds> <areas>" on
// CLOCK_MONOTONIC, to the file named by VANTREL_PRESENT_LOG.
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>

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

}  // extern "C"
