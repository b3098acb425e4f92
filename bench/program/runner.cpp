// The program benchmark: runs the demonstration and the floor program one after the other,
// each on an X server of its own (Xvfb), each pinned to a core and its server to another, for
// a given time, and again, round after round; then prints for each the CPU it took (user and
// system, from /proc) and its server's, the ticks per second, how late each tick reached the
// screen (median, p99, and the share within 1 ms of the beat, placed at the earliest tick), the
// time from start to its first frame on the screen (the window's pixels, read from the screen
// by a client of the benchmark's own, as a user's eye sees them) and to its first present, the
// resident memory at its own size and made larger by the benchmark (as a user would), and the
// median and range of the rounds' ratios of the two. The presents are observed by a preload
// library (present_log), so the programs run unchanged.
//   program_bench [--seconds N] [--rounds N] [--program-core C] [--x-core C]
//                 DEMO FLOOR FRAMES PRESENT_LOG_LIBRARY
// With --wayland (weston's headless backend) or --wayland=nested (its X11 backend on an Xvfb),
// it runs DEMO on weston against DEMO on Xvfb instead, and prints the CPU ratios.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FrameRead.h"

namespace {

// The sizes the memory is measured at after the program's own: the window made larger.
struct TSize {
  int width, height;
};
constexpr TSize kLarger[] = {{1000, 400}, {2000, 800}};
constexpr int kSizes = 1 + static_cast<int>(std::size(kLarger));

double kBeat = 10e6;  // ns; --beat

double CpuSecondsFromStat(pid_t pid);

std::uint64_t Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void Sleep(double seconds) {
  timespec ts{static_cast<time_t>(seconds),
              static_cast<long>((seconds - std::floor(seconds)) * 1e9)};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "program_bench: %s\n", what.c_str());
  std::exit(1);
}

void Pin(int core) {
  if (core < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(core, &set);
  sched_setaffinity(0, sizeof set, &set);
}

// User plus system time of a process, in seconds: the scheduler's count of time on a CPU, in
// nanoseconds, summed over its threads; where the kernel keeps none, the clock ticks of stat.
double CpuSeconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double total = 0;
  bool any = false;
  if (DIR* dir = opendir(tasks.c_str())) {
    while (dirent* e = readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      std::ifstream in(tasks + "/" + e->d_name + "/schedstat");
      double ns = 0;
      if (in >> ns) {
        total += ns / 1e9;
        any = true;
      }
    }
    closedir(dir);
  }
  if (any) return total;
  return CpuSecondsFromStat(pid);
}

double CpuSecondsFromStat(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string f;
  std::vector<std::string> v;
  while (fields >> f) v.push_back(f);
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  if (v.size() < 13) return 0;
  return (std::stod(v[11]) + std::stod(v[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double RssMiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

struct Server {
  pid_t pid = -1;
  std::string display;
};

Server StartX(int core) {
  int fds[2];
  if (pipe(fds) != 0) Fail("pipe");
  Server s;
  s.pid = fork();
  if (s.pid == 0) {
    Pin(core);
    close(fds[0]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2048x1024x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (number.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
    char buf[16];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos)
    Fail("Xvfb did not start (is the package xvfb installed?)");
  s.display = ":" + number.substr(0, number.find('\n'));
  return s;
}

// Ends a program or server: SIGTERM, then SIGKILL if it is still there five seconds later (an
// Xvfb has been seen to miss its SIGTERM), so that a run never waits for ever.
void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 500 && (ended = waitpid(pid, &status, WNOHANG)) == 0; ++i) usleep(10000);
  if (ended != 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
}

struct Result {
  double cpu = 0, x_cpu = 0, ticks_per_second = 0, late_median = 0, late_p99 = 0, within_1ms = 0,
         first_frame = 0, first_put = 0;
  double rss[kSizes] = {};
  long presents = 0, extra_presents = 0;
};

// The program's window as the screen shows it, seen from a client of our own.
class TScreenWatch {
 public:
  explicit TScreenWatch(const std::string& display) {
    // The server is up (it wrote its number); a moment more for it to take connections.
    for (int i = 0; i < 1000 && display_ == nullptr; ++i) {
      display_ = XOpenDisplay(display.c_str());
      if (display_ == nullptr) usleep(1000);
    }
    if (display_ == nullptr) Fail("cannot connect to " + display);
  }
  ~TScreenWatch() { XCloseDisplay(display_); }
  TScreenWatch(const TScreenWatch&) = delete;
  TScreenWatch& operator=(const TScreenWatch&) = delete;

  // Waits until a window of the program shows the first frame (the pixels outside the areas
  // that change), looking every quarter of a millisecond; the time it was first seen (0 when
  // not within `timeout` seconds).
  std::uint64_t FirstFrame(const bench::TFrames& f, double timeout) {
    const std::uint64_t until = Now() + static_cast<std::uint64_t>(timeout * 1e9);
    while (Now() < until) {
      if (window_ == 0) Find();
      if (window_ != 0 && Shows(f)) return Now();
      usleep(250);
    }
    return 0;
  }

  // Makes the program's window `size` at the screen's corner, as a user would.
  void Resize(TSize size) {
    if (window_ == 0) Find();
    if (window_ == 0) return;
    XMoveResizeWindow(display_, window_, 0, 0, static_cast<unsigned>(size.width),
                      static_cast<unsigned>(size.height));
    XSync(display_, False);
  }

 private:
  // The top-level window that is viewable, and where it is.
  void Find() {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0)
      return;
    for (unsigned i = 0; i < count && window_ == 0; ++i) {
      XWindowAttributes a{};
      if (XGetWindowAttributes(display_, children[i], &a) != 0 && a.map_state == IsViewable &&
          a.width > 1) {
        window_ = children[i];
        x_ = a.x;
        y_ = a.y;
      }
    }
    if (children != nullptr) XFree(children);
  }

  bool Shows(const bench::TFrames& f) {
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), x_, y_, static_cast<unsigned>(f.width),
                  static_cast<unsigned>(f.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool same = true;
    for (int y = 0; y < f.height && same; ++y)
      for (int x = 0; x < f.width && same; ++x) {
        bool changes = false;
        for (const bench::TFrameArea& a : f.areas)
          changes = changes || (x >= a.left && x < a.right && y >= a.top && y < a.bottom);
        same = changes || (XGetPixel(image, x, y) & 0xFFFFFF) ==
                              (f.first[static_cast<std::size_t>(y) * f.width + x] & 0xFFFFFF);
      }
    XDestroyImage(image);
    return same;
  }

  ::Display* display_ = nullptr;
  ::Window window_ = 0;
  int x_ = 0, y_ = 0;
};

Result RunOne(const std::vector<std::string>& argv, const std::string& shim,
              const bench::TFrames& frames, double seconds, int program_core, int x_core) {
  const Server x = StartX(x_core);
  char log_path[] = "/tmp/vantrel-presents-XXXXXX";
  const int log = mkstemp(log_path);
  if (log < 0) Fail("mkstemp");
  close(log);
  auto screen = std::make_unique<TScreenWatch>(x.display);
  const std::uint64_t started = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    Pin(program_core);
    setenv("DISPLAY", x.display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("LD_PRELOAD", shim.c_str(), 1);
    setenv("VANTREL_PRESENT_LOG", log_path, 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  Result r;
  const std::uint64_t seen = screen->FirstFrame(frames, 10);
  if (seen == 0) Fail(argv[0] + std::string(" showed no first frame within 10 s"));
  r.first_frame = (seen - started) / 1e6;
  // The first second is start-up; the measure is of the steady run after it.
  Sleep(std::max(0.0, 1.0 - (Now() - started) / 1e9));
  const double cpu0 = CpuSeconds(pid), x0 = CpuSeconds(x.pid);
  const std::uint64_t t0 = Now();
  Sleep(seconds);
  const double cpu1 = CpuSeconds(pid), x1 = CpuSeconds(x.pid);
  const std::uint64_t t1 = Now();
  r.rss[0] = RssMiB(pid);
  // Then larger, each for a second and a half: the memory that grows with the window.
  for (int i = 1; i < kSizes; ++i) {
    screen->Resize(kLarger[i - 1]);
    Sleep(1.5);
    r.rss[i] = RssMiB(pid);
  }
  screen.reset();  // before its server goes
  Stop(pid);
  Stop(x.pid);
  const double wall = (t1 - t0) / 1e9;
  r.cpu = (cpu1 - cpu0) / wall * 100;
  r.x_cpu = (x1 - x0) / wall * 100;

  std::ifstream in(log_path);
  std::vector<std::uint64_t> times;
  unsigned long long t = 0;
  int areas = 0;
  while (in >> t >> areas) times.push_back(t);
  unlink(log_path);
  // The presents of the resizes are no ticks'.
  while (!times.empty() && times.back() > t1) times.pop_back();
  if (times.size() < 2) Fail(argv[0] + std::string(" presented nothing"));
  r.first_put = (times[0] - started) / 1e6;
  // Each later present is a tick's. Where the program's beat lies is not seen from outside (its
  // clock starts before its first frame, and that frame waits for the window to be on the
  // screen), so the beat is put at the earliest tick: on the circle of the beat, the ticks'
  // phases after the largest gap between them.
  std::vector<double> phases;
  for (std::size_t i = 1; i < times.size(); ++i)
    phases.push_back(std::fmod(static_cast<double>(times[i] - times[0]), kBeat));
  std::sort(phases.begin(), phases.end());
  double beat_phase = phases.front(), widest = 0;
  for (std::size_t i = 0; i < phases.size(); ++i) {
    const double next = i + 1 < phases.size() ? phases[i + 1] : phases.front() + kBeat;
    if (next - phases[i] > widest) {
      widest = next - phases[i];
      beat_phase = std::fmod(next, kBeat);
    }
  }
  const double origin = static_cast<double>(times[0]) + beat_phase;
  std::vector<double> late;
  long last_beat = -1;
  for (std::size_t i = 1; i < times.size(); ++i) {
    const double since = times[i] - origin;
    const long beat = std::lround(std::floor(since / kBeat));
    if (beat == last_beat) ++r.extra_presents;
    last_beat = beat;
    if (times[i] < t0) continue;
    ++r.presents;
    late.push_back((since - beat * kBeat) / 1e6);
  }
  std::sort(late.begin(), late.end());
  if (!late.empty()) {
    r.late_median = late[late.size() / 2];
    r.late_p99 = late[std::min(late.size() - 1, late.size() * 99 / 100)];
    r.within_1ms =
        100.0 *
        std::count_if(late.begin(), late.end(), [](double l) { return std::fabs(l) <= 1.0; }) /
        late.size();
  }
  r.ticks_per_second = r.presents / wall;
  return r;
}

// A Wayland compositor of the benchmark's own: weston, pinned to `core`, on its headless
// backend (pixman drawing the output into memory, as on a desktop without a GPU) or nested on an
// Xvfb of its own (its X11 backend; that server's CPU is counted with weston's).
struct Compositor {
  pid_t pid = -1;
  Server x;  // nested: the X server under it
  std::string runtime, socket;
};

Compositor StartWeston(int core, bool nested) {
  Compositor c;
  if (nested) c.x = StartX(core);
  char runtime[] = "/tmp/vantrel-bench-XXXXXX";
  if (mkdtemp(runtime) == nullptr) Fail("mkdtemp");
  c.runtime = runtime;
  c.socket = "bench-wayland";
  c.pid = fork();
  if (c.pid == 0) {
    Pin(core);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    setenv("XDG_RUNTIME_DIR", c.runtime.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    if (nested) setenv("DISPLAY", c.x.display.c_str(), 1);
    const std::string backend =
        nested ? "--backend=x11-backend.so" : "--backend=headless-backend.so";
    const std::string socket = "--socket=" + c.socket;
    execlp("weston", "weston", backend.c_str(), "--use-pixman", socket.c_str(), "--width=1024",
           "--height=768", "--idle-time=0", static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string path = c.runtime + "/" + c.socket;
  for (int i = 0; i < 1500 && access(path.c_str(), F_OK) != 0; ++i) usleep(10000);
  if (access(path.c_str(), F_OK) != 0)
    Fail("weston did not start (is the package weston installed?)");
  return c;
}

void StopWeston(const Compositor& c) {
  Stop(c.pid);
  if (c.x.pid > 0) Stop(c.x.pid);
  const std::string cleanup = "rm -rf '" + c.runtime + "'";
  if (std::system(cleanup.c_str()) != 0)
    std::fprintf(stderr, "program_bench: %s failed\n", cleanup.c_str());
}

// The demonstration on a compositor (`compositor`) or on Xvfb: the CPU of the program and of
// what shows it (weston, with the X server under it when nested; or the X server), and its
// resident memory.
Result RunOnDisplay(const std::string& program, bool wayland, bool nested, double seconds,
                    int program_core, int x_core) {
  Compositor c;
  Server x;
  if (wayland)
    c = StartWeston(x_core, nested);
  else
    x = StartX(x_core);
  const pid_t pid = fork();
  if (pid == 0) {
    Pin(program_core);
    unsetenv("SDL_VIDEODRIVER");
    if (wayland) {
      setenv("XDG_RUNTIME_DIR", c.runtime.c_str(), 1);
      setenv("WAYLAND_DISPLAY", c.socket.c_str(), 1);
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", x.display.c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
    }
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  auto server_cpu = [&] {
    return wayland ? CpuSeconds(c.pid) + (c.x.pid > 0 ? CpuSeconds(c.x.pid) : 0)
                   : CpuSeconds(x.pid);
  };
  Sleep(1.0);
  const double cpu0 = CpuSeconds(pid), s0 = server_cpu();
  const std::uint64_t t0 = Now();
  Sleep(seconds);
  const double cpu1 = CpuSeconds(pid), s1 = server_cpu();
  const std::uint64_t t1 = Now();
  Result r;
  r.rss[0] = RssMiB(pid);
  Stop(pid);
  if (wayland)
    StopWeston(c);
  else
    Stop(x.pid);
  const double wall = (t1 - t0) / 1e9;
  r.cpu = (cpu1 - cpu0) / wall * 100;
  r.x_cpu = (s1 - s0) / wall * 100;
  return r;
}

// --wayland[=nested]: the demonstration on weston against itself on Xvfb, alternating rounds;
// the CPU of program and compositor against program and X server, with the rounds' spread.
int RunWayland(const std::string& program, bool nested, int rounds, double seconds,
               int program_core, int x_core) {
  std::printf("%.0f s per run, %d rounds; program on core %d, its display server on core %d\n",
              seconds, rounds, program_core, x_core);
  std::printf("weston: %s backend, pixman\n",
              nested ? "X11 (nested on Xvfb, counted with it)" : "headless");
  std::printf("%-8s %9s %11s %10s %8s\n", "", "CPU", "server CPU", "both", "RSS MiB");
  std::vector<Result> on_wayland, on_x;
  for (int r = 0; r < rounds; ++r) {
    on_wayland.push_back(RunOnDisplay(program, true, nested, seconds, program_core, x_core));
    on_x.push_back(RunOnDisplay(program, false, false, seconds, program_core, x_core));
    for (const auto& [name, res] :
         {std::pair{"wayland", on_wayland.back()}, std::pair{"x11", on_x.back()}})
      std::printf("%-8s %7.2f %% %9.2f %% %8.2f %% %8.1f\n", name, res.cpu, res.x_cpu,
                  res.cpu + res.x_cpu, res.rss[0]);
  }
  auto spread = [&](const char* name, auto value) {
    std::vector<double> q;
    for (int r = 0; r < rounds; ++r) q.push_back(value(on_wayland[r]) / value(on_x[r]));
    std::sort(q.begin(), q.end());
    std::printf("%s %.2f (%.2f to %.2f)", name, q[q.size() / 2], q.front(), q.back());
  };
  std::printf("\nwayland / x11 per round, median (range): ");
  spread("program", [](const Result& r) { return r.cpu; });
  spread(", server", [](const Result& r) { return r.x_cpu; });
  spread(", both", [](const Result& r) { return r.cpu + r.x_cpu; });
  std::printf("\n");
  return 0;
}

void Print(const char* name, const Result& r) {
  std::printf("%-6s %6.2f %% %6.2f %% %6.2f %% %7.2f %7.3f %7.3f %6.1f %% %6ld %7.1f %7.1f", name,
              r.cpu, r.x_cpu, r.cpu + r.x_cpu, r.ticks_per_second, r.late_median, r.late_p99,
              r.within_1ms, r.extra_presents, r.first_frame, r.first_put);
  for (double rss : r.rss) std::printf(" %7.1f", rss);
  std::printf("\n");
}

// The median and range of the rounds' ratios of `value`, demonstration to floor: the machine's
// other load moves single rounds by tens of per cent, for the floor as much as for the program.
template <class F>
void Ratios(const char* name, const std::vector<Result>& demos, const std::vector<Result>& floors,
            F value) {
  std::vector<double> q;
  for (std::size_t r = 0; r < demos.size(); ++r) q.push_back(value(demos[r]) / value(floors[r]));
  std::sort(q.begin(), q.end());
  const double median =
      q.size() % 2 == 1 ? q[q.size() / 2] : (q[q.size() / 2 - 1] + q[q.size() / 2]) / 2;
  std::printf("| %-28s | %6.2f | %4.2f to %4.2f |\n", name, median, q.front(), q.back());
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 15;
  int rounds = 8, program_core = 14, x_core = 13;
  std::string beat;     // passed on to the floor program
  std::string wayland;  // --wayland or --wayland=nested
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(a + " needs a value");
      return argv[++i];
    };
    if (a == "--seconds") {
      seconds = std::stod(value());
    } else if (a == "--rounds") {
      rounds = std::stoi(value());
    } else if (a == "--program-core") {
      program_core = std::stoi(value());
    } else if (a == "--x-core") {
      x_core = std::stoi(value());
    } else if (a == "--wayland" || a == "--wayland=nested") {
      wayland = a;
    } else if (a == "--beat") {
      beat = value();
      kBeat = std::stod(beat) * 1e6;
    } else {
      rest.push_back(a);
    }
  }
  if (!wayland.empty()) {
    if (rest.empty() || seconds <= 0 || rounds < 1)
      Fail("usage: program_bench --wayland[=nested] [--seconds N] [--rounds N] DEMO ...");
    return RunWayland(rest[0], wayland == "--wayland=nested", rounds, seconds, program_core,
                      x_core);
  }
  if (rest.size() != 4 || seconds <= 0 || rounds < 1)
    Fail(
        "usage: program_bench [--seconds N] [--rounds N] [--program-core C] [--x-core C] DEMO "
        "FLOOR FRAMES PRESENT_LOG_LIBRARY");
  bench::TFrames frames;
  if (!bench::ReadFrames(rest[2].c_str(), frames)) Fail("cannot read the frames " + rest[2]);
  const std::vector<std::string> demo{rest[0]};
  std::vector<std::string> floor{rest[1], rest[2]};
  if (!beat.empty()) floor.push_back(beat);
  std::printf("%.0f s per run, %d rounds; program on core %d, its X server on core %d\n", seconds,
              rounds, program_core, x_core);
  std::printf("%-6s %8s %8s %8s %7s %7s %7s %8s %6s %7s %7s %7s %7s %7s\n", "", "CPU", "X CPU",
              "both", "ticks/s", "late50", "late99", "<=1ms", "extra", "first", "put", "RSS",
              "1000x", "2000x");
  std::vector<Result> demos, floors;
  for (int r = 0; r < rounds; ++r) {
    demos.push_back(RunOne(demo, rest[3], frames, seconds, program_core, x_core));
    Print("demo", demos.back());
    floors.push_back(RunOne(floor, rest[3], frames, seconds, program_core, x_core));
    Print("floor", floors.back());
  }
  std::printf(
      "(CPU: %% of a core; late: ms after the beat, placed at the earliest tick; extra: presents "
      "beyond one a beat; first: ms to the first frame on the screen, put: to the first present; "
      "RSS in MiB at %dx%d, %dx%d and %dx%d)\n\n",
      frames.width, frames.height, kLarger[0].width, kLarger[0].height, kLarger[1].width,
      kLarger[1].height);
  std::printf("| demo / floor, %d rounds | median | range |\n| --- | --- | --- |\n", rounds);
  Ratios("CPU, program", demos, floors, [](const Result& r) { return r.cpu; });
  Ratios("CPU, X server", demos, floors, [](const Result& r) { return r.x_cpu; });
  Ratios("CPU, both", demos, floors, [](const Result& r) { return r.cpu + r.x_cpu; });
  Ratios("first frame, on the screen", demos, floors,
         [](const Result& r) { return r.first_frame; });
  Ratios("first frame, first present", demos, floors, [](const Result& r) { return r.first_put; });
  const std::string own =
      "memory at " + std::to_string(frames.width) + "x" + std::to_string(frames.height);
  Ratios(own.c_str(), demos, floors, [](const Result& r) { return r.rss[0]; });
  for (int i = 1; i < kSizes; ++i) {
    const std::string name = "memory at " + std::to_string(kLarger[i - 1].width) + "x" +
                             std::to_string(kLarger[i - 1].height);
    Ratios(name.c_str(), demos, floors, [i](const Result& r) { return r.rss[i]; });
  }
  return 0;
}
