// A preload library of the program benchmark: notes when a program enters and leaves each of the
// library calls its start-up is made of (SDL's video start-up and Xlib's input method within it,
// the X connections, FreeType's and fontconfig's start and look-ups, the window, the first event
// pump, the first puts), without changing what the program does. At exit it writes one line per
// call, "<ms> <cpu ms> <call> <'>' or '<'>", to the file named by VANTREL_STARTUP_LOG: the wall
// clock (CLOCK_MONOTONIC) and the process's CPU time, both since the library was loaded (after
// the dynamic loader had loaded every library).
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <time.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>

namespace {

struct Mark {
  double wall, cpu;
  const char* call;
  char way;
};
// The programs it is made for make these calls on one thread. A start-up makes a few dozen.
constexpr int kMax = 256;
Mark marks[kMax];
int count = 0;
double start = 0, start_cpu = 0;

double Ms(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void Note(const char* call, char way) {
  if (count < kMax)
    marks[count++] =
        Mark{Ms(CLOCK_MONOTONIC) - start, Ms(CLOCK_PROCESS_CPUTIME_ID) - start_cpu, call, way};
}

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Notes the call around the real one.
template <class F, class... A>
auto Around(const char* call, F real, A... args) {
  Note(call, '>');
  auto result = real(args...);
  Note(call, '<');
  return result;
}

// Notes only the first two calls: the rest are the running program's.
template <class F, class... A>
auto FirstTwo(int& seen, const char* call, F real, A... args) {
  if (seen++ < 2) Note(call, '>');
  return real(args...);
}

__attribute__((constructor)) void Start() {
  start = Ms(CLOCK_MONOTONIC);
  start_cpu = Ms(CLOCK_PROCESS_CPUTIME_ID);
  Note("loaded", '>');
}

__attribute__((destructor)) void Finish() {
  const char* path = std::getenv("VANTREL_STARTUP_LOG");
  if (path == nullptr) return;
  std::FILE* f = std::fopen(path, "a");
  if (f == nullptr) return;
  for (int i = 0; i < count; ++i)
    std::fprintf(f, "%.3f %.3f %s %c\n", marks[i].wall, marks[i].cpu, marks[i].call, marks[i].way);
  std::fputs("end\n", f);
  std::fclose(f);
}

}  // namespace

extern "C" {

int SDL_InitSubSystem(Uint32 flags) {
  static auto real = Next<int (*)(Uint32)>(__func__);
  return Around(__func__, real, flags);
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  static auto real = Next<SDL_Window* (*)(const char*, int, int, int, int, Uint32)>(__func__);
  return Around(__func__, real, title, x, y, w, h, flags);
}
SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
  static auto real = Next<SDL_Surface* (*)(SDL_Window*)>(__func__);
  return Around(__func__, real, window);
}
int SDL_UpdateWindowSurface(SDL_Window* window) {
  static int seen = 0;
  static auto real = Next<int (*)(SDL_Window*)>(__func__);
  return FirstTwo(seen, __func__, real, window);
}
void SDL_ShowWindow(SDL_Window* window) {
  static auto real = Next<void (*)(SDL_Window*)>(__func__);
  Note(__func__, '>');
  real(window);
  Note(__func__, '<');
}
void SDL_PumpEvents() {
  static auto real = Next<void (*)()>(__func__);
  static int seen = 0;
  if (seen++ < 1) Note(__func__, '>');
  real();
}
Display* XOpenDisplay(const char* name) {
  static auto real = Next<Display* (*)(const char*)>(__func__);
  return Around(__func__, real, name);
}
XIM XOpenIM(Display* display, XrmDatabase database, char* name, char* class_name) {
  static auto real = Next<XIM (*)(Display*, XrmDatabase, char*, char*)>(__func__);
  return Around(__func__, real, display, database, name, class_name);
}
xcb_connection_t* xcb_connect(const char* name, int* screen) {
  static auto real = Next<xcb_connection_t* (*)(const char*, int*)>(__func__);
  return Around(__func__, real, name, screen);
}
FT_Error FT_Init_FreeType(FT_Library* library) {
  static auto real = Next<FT_Error (*)(FT_Library*)>(__func__);
  return Around(__func__, real, library);
}
FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long index, FT_Face* face) {
  static auto real = Next<FT_Error (*)(FT_Library, const char*, FT_Long, FT_Face*)>(__func__);
  return Around(__func__, real, library, path, index, face);
}
FcConfig* FcInitLoadConfigAndFonts() {
  static auto real = Next<FcConfig* (*)()>(__func__);
  return Around(__func__, real);
}
FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result) {
  static auto real = Next<FcPattern* (*)(FcConfig*, FcPattern*, FcResult*)>(__func__);
  return Around(__func__, real, config, pattern, result);
}
xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x,
                                    uint16_t src_y, uint16_t src_width, uint16_t src_height,
                                    int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
                                    uint8_t send_event, xcb_shm_seg_t shmseg, uint32_t offset) {
  static int seen = 0;
  static auto real = Next<decltype(&xcb_shm_put_image)>(__func__);
  return FirstTwo(seen, __func__, real, c, drawable, gc, total_width, total_height, src_x, src_y,
                  src_width, src_height, dst_x, dst_y, depth, format, send_event, shmseg, offset);
}

}  // extern "C"
