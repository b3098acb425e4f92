// The floor of the program benchmark: the least a program must do to show what the
// demonstration shows. A window of the same size and place with SDL's software window surface,
// on the same kind of loop (a 10 ms beat, waiting on the display connection to the
// nanosecond), presenting on each beat the three graph areas of the next precomputed frame.
//   program_floor file.frames
// SIGINT or SIGTERM (SDL's quit event) or closing the window ends it with 0.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace {

struct Frames {
  int width = 0, height = 0;
  std::vector<SDL_Rect> areas;
  std::vector<std::uint32_t> first;
  std::vector<std::vector<std::uint32_t>> frames;  // per frame, the areas' pixels in a row
};

std::uint32_t Get32(const std::vector<unsigned char>& b, std::size_t& at) {
  if (at + 4 > b.size()) throw std::out_of_range("truncated");
  std::uint32_t v = b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24;
  at += 4;
  return v;
}

bool Read(const char* path, Frames& f) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  if (b.size() < 4 || std::memcmp(b.data(), "VFRM", 4) != 0) return false;
  try {
    std::size_t at = 4;
    f.width = static_cast<int>(Get32(b, at));
    f.height = static_cast<int>(Get32(b, at));
    const std::uint32_t areas = Get32(b, at), count = Get32(b, at);
    if (f.width < 1 || f.width > 4096 || f.height < 1 || f.height > 4096 || areas > 16 ||
        count < 1 || count > 1000)
      return false;
    std::size_t per_frame = 0;
    for (std::uint32_t i = 0; i < areas; ++i) {
      const int l = static_cast<int>(Get32(b, at)), t = static_cast<int>(Get32(b, at));
      const int r = static_cast<int>(Get32(b, at)), bo = static_cast<int>(Get32(b, at));
      if (l < 0 || t < 0 || r > f.width || bo > f.height || l >= r || t >= bo) return false;
      f.areas.push_back(SDL_Rect{l, t, r - l, bo - t});
      per_frame += static_cast<std::size_t>(r - l) * (bo - t);
    }
    f.first.resize(static_cast<std::size_t>(f.width) * f.height);
    for (std::uint32_t& p : f.first) p = Get32(b, at);
    f.frames.assign(count, std::vector<std::uint32_t>(per_frame));
    for (auto& frame : f.frames)
      for (std::uint32_t& p : frame) p = Get32(b, at);
  } catch (const std::out_of_range&) {
    return false;
  }
  return true;
}

std::uint64_t Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void Put(SDL_Surface* s, const SDL_Rect& r, const std::uint32_t* pixels) {
  for (int y = 0; y < r.h; ++y)
    std::memcpy(static_cast<char*>(s->pixels) + (r.y + y) * s->pitch + r.x * 4, pixels + y * r.w,
                static_cast<std::size_t>(r.w) * 4);
}

}  // namespace

int main(int argc, char** argv) {
  Frames f;
  // The beat in milliseconds: the demonstration's 10 unless told (the monitor samples each
  // second).
  const long beat_ms = argc == 3 ? std::atol(argv[2]) : 10;
  if (argc < 2 || argc > 3 || beat_ms < 1 || beat_ms > 10000 || !Read(argv[1], f)) {
    std::fputs("usage: program_floor file.frames [beat ms] (as program_frames writes it)\n",
               stderr);
    return 2;
  }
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
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
      if (e.type == SDL_QUIT ||
          (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
        quit = true;
    const std::uint64_t now = Now();
    if (quit || now < due) continue;
    const std::uint32_t* pixels = f.frames[next].data();
    for (const SDL_Rect& r : f.areas) {
      Put(surface, r, pixels);
      pixels += static_cast<std::size_t>(r.w) * r.h;
    }
    SDL_UpdateWindowSurfaceRects(window, f.areas.data(), static_cast<int>(f.areas.size()));
    next = (next + 1) % f.frames.size();
    // The same rule as the class library's timer: on the beat, no burst after a stall.
    due += kBeat;
    if (due <= now) due += (now - due) / kBeat * kBeat + kBeat;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
