// The floor of the program benchmark: the least a program must do to show what the
// demonstration shows. A window of the same size and place with SDL's software window surface,
// on the same kind of loop (a 10 ms beat, waiting on the display connection to the
// nanosecond), presenting on each beat the three graph areas of the next precomputed frame.
// Made larger (by the user, or the benchmark), it shows the first frame in its corner on a
// window surface of the new size, and the beats go on.
//   program_floor file.frames [beat ms]
// SIGINT or SIGTERM (SDL's quit event) or closing the window ends it with 0.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "FrameRead.h"

namespace {

std::uint64_t Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// `r` of `pixels` (`r.w` a row) into the surface, as far as it reaches.
void Put(SDL_Surface* s, const SDL_Rect& r, const std::uint32_t* pixels) {
  const int w = std::min(r.w, s->w - r.x), h = std::min(r.h, s->h - r.y);
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<char*>(s->pixels) + (r.y + y) * s->pitch + r.x * 4, pixels + y * r.w,
                static_cast<std::size_t>(std::max(w, 0)) * 4);
}

}  // namespace

int main(int argc, char** argv) {
  bench::TFrames f;
  // The beat in milliseconds: the demonstration's 10 unless told (the monitor samples each
  // second).
  const long beat_ms = argc == 3 ? std::atol(argv[2]) : 10;
  if (argc < 2 || argc > 3 || beat_ms < 1 || beat_ms > 10000 || !bench::ReadFrames(argv[1], f)) {
    std::fputs("usage: program_floor file.frames [beat ms] (as program_frames writes it)\n",
               stderr);
    return 2;
  }
  std::vector<SDL_Rect> areas;
  for (const bench::TFrameArea& a : f.areas)
    areas.push_back(SDL_Rect{a.left, a.top, a.right - a.left, a.bottom - a.top});
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "program_floor: %s\n", SDL_GetError());
    return 1;
  }
  // Where the demonstration's client area goes without a window manager.
  SDL_Window* window =
      SDL_CreateWindow("Vantrel floor", 335, 177, f.width, f.height, SDL_WINDOW_RESIZABLE);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_RGB888 ||
      !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    std::fprintf(stderr, "program_floor: no X11 window surface of 32-bit pixels\n");
    return 1;
  }
  const int fd = ConnectionNumber(info.info.x11.display);
  const SDL_Rect whole{0, 0, f.width, f.height};
  Put(surface, whole, f.first.data());
  SDL_UpdateWindowSurface(window);

  const std::uint64_t kBeat = static_cast<std::uint64_t>(beat_ms) * 1'000'000;
  std::uint64_t due = Now() + kBeat;
  std::size_t next = 0;
  for (bool quit = false; !quit;) {
    SDL_PumpEvents();
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
      XFlush(info.info.x11.display);
      const std::uint64_t now = Now();
      if (due > now) {
        const std::uint64_t wait = due - now;
        timespec ts{static_cast<time_t>(wait / 1'000'000'000),
                    static_cast<long>(wait % 1'000'000'000)};
        pollfd p{fd, POLLIN, 0};
        ppoll(&p, 1, &ts, nullptr);
        SDL_PumpEvents();
      }
    }
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
      if (e.type == SDL_QUIT ||
          (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
        quit = true;
      // A new size: a window surface of that size, the first frame in its corner.
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        surface = SDL_GetWindowSurface(window);
        if (surface == nullptr) return 1;
        SDL_FillRect(surface, nullptr, f.first.back());
        Put(surface, whole, f.first.data());
        SDL_UpdateWindowSurface(window);
      }
    }
    const std::uint64_t now = Now();
    if (quit || now < due) continue;
    const std::uint32_t* pixels = f.frames[next].data();
    for (const SDL_Rect& r : areas) {
      Put(surface, r, pixels);
      pixels += static_cast<std::size_t>(r.w) * r.h;
    }
    SDL_UpdateWindowSurfaceRects(window, areas.data(), static_cast<int>(areas.size()));
    next = (next + 1) % f.frames.size();
    // The same rule as the class library's timer: on the beat, no burst after a stall.
    due += kBeat;
    if (due <= now) due += (now - due) / kBeat * kBeat + kBeat;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
