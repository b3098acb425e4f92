// The program benchmark: runs the demonstration and the floor program one after the other,
// each on an X server of its own (Xvfb), each pinned to a core and its server to another, for
// a given time, and again; then prints for each the CPU it took (user and system, from /proc)
// and its server's, the ticks per second, how late each tick reached the screen (median, p99,
// and the share within 1 ms of the beat, placed at the earliest tick), the time from start to
// the first frame, the resident memory, and the ratios of the two. The presents are observed by
// a preload library (present_log), so the programs run unchanged.
//   program_bench [--seconds N] [--rounds N] [--program-core C] [--x-core C]
//                 DEMO FLOOR FRAMES PRESENT_LOG_LIBRARY
// With --wayland (weston's headless backend) or --wayland=nested (its X11 backend on an Xvfb),
// it runs DEMO on weston against DEMO on Xvfb instead, and prints the CPU ratios.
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
#include <sstream>
#include <string>
#include <vector>

namespace {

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
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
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
         first_frame = 0, rss = 0;
  long presents = 0, extra_presents = 0;
};

Result RunOne(const std::vector<std::string>& argv, const std::string& shim, double seconds,
              int program_core, int x_core) {
  const Server x = StartX(x_core);
  char log_path[] = "/tmp/vantrel-presents-XXXXXX";
  const int log = mkstemp(log_path);
  if (log < 0) Fail("mkstemp");
  close(log);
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
  // The first second is start-up; the measure is of the steady run after it.
  Sleep(1.0);
  const double cpu0 = CpuSeconds(pid), x0 = CpuSeconds(x.pid);
  const std::uint64_t t0 = Now();
  Sleep(seconds);
  const double cpu1 = CpuSeconds(pid), x1 = CpuSeconds(x.pid);
  const std::uint64_t t1 = Now();
  Result r;
  r.rss = RssMiB(pid);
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
  if (times.size() < 2) Fail(argv[0] + std::string(" presented nothing"));
  r.first_frame = (times[0] - started) / 1e6;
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
    if (times[i] < t0 || times[i] > t1) continue;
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
  r.rss = RssMiB(pid);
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
                  res.cpu + res.x_cpu, res.rss);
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
  std::printf("%-6s %7.2f %% %7.2f %% %8.2f %% %8.2f %8.3f %8.3f %7.1f %% %8.1f %7.1f %6ld\n", name,
              r.cpu, r.x_cpu, r.cpu + r.x_cpu, r.ticks_per_second, r.late_median, r.late_p99,
              r.within_1ms, r.first_frame, r.rss, r.extra_presents);
}

Result Mean(const std::vector<Result>& rs) {
  Result m;
  for (const Result& r : rs) {
    m.cpu += r.cpu / rs.size();
    m.x_cpu += r.x_cpu / rs.size();
    m.ticks_per_second += r.ticks_per_second / rs.size();
    m.late_median += r.late_median / rs.size();
    m.late_p99 += r.late_p99 / rs.size();
    m.within_1ms += r.within_1ms / rs.size();
    m.first_frame += r.first_frame / rs.size();
    m.rss += r.rss / rs.size();
    m.extra_presents += r.extra_presents;
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 30;
  int rounds = 2, program_core = 14, x_core = 13;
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
  const std::vector<std::string> demo{rest[0]};
  std::vector<std::string> floor{rest[1], rest[2]};
  if (!beat.empty()) floor.push_back(beat);
  std::printf("%.0f s per run, %d rounds; program on core %d, its X server on core %d\n", seconds,
              rounds, program_core, x_core);
  std::printf("%-6s %9s %9s %10s %8s %8s %8s %9s %8s %7s %6s\n", "", "CPU", "X CPU", "both",
              "ticks/s", "late50", "late99", "<=1ms", "first ms", "RSS MiB", "extra");
  std::vector<Result> demos, floors;
  for (int r = 0; r < rounds; ++r) {
    demos.push_back(RunOne(demo, rest[3], seconds, program_core, x_core));
    Print("demo", demos.back());
    floors.push_back(RunOne(floor, rest[3], seconds, program_core, x_core));
    Print("floor", floors.back());
  }
  const Result d = Mean(demos), f = Mean(floors);
  std::printf("\nmeans\n");
  Print("demo", d);
  Print("floor", f);
  std::printf("\ndemo / floor: CPU %.2f, X CPU %.2f, both %.2f, first frame %.2f, RSS %.2f\n",
              d.cpu / f.cpu, d.x_cpu / f.x_cpu, (d.cpu + d.x_cpu) / (f.cpu + f.x_cpu),
              d.first_frame / f.first_frame, d.rss / f.rss);
  if (rounds > 2) {
    // The machine's other load moves single rounds by tens of per cent: the ratios of each
    // round with the one after it, their median and range.
    auto spread = [&](const char* name, auto value) {
      std::vector<double> q;
      for (int r = 0; r < rounds; ++r) q.push_back(value(demos[r]) / value(floors[r]));
      std::sort(q.begin(), q.end());
      std::printf("%s %.2f (%.2f to %.2f)", name, q[q.size() / 2], q.front(), q.back());
    };
    std::printf("per round, median (range): ");
    spread("CPU", [](const Result& r) { return r.cpu; });
    spread(", both", [](const Result& r) { return r.cpu + r.x_cpu; });
    spread(", first frame", [](const Result& r) { return r.first_frame; });
    std::printf("\n");
  }
  std::printf(
      "(late: ms after the beat, placed at the earliest tick; extra: presents beyond one a "
      "beat)\n");
  return 0;
}
