#!/usr/bin/env python3
"""The monitor's idle cost against xload's, side by side.

vantrel-monitor with its built-in /proc strip and xload (Debian's x11-apps), both sampling once
a second, run at the same time, each on an X server of its own (Xvfb, no window manager), each
program pinned to a core and each server to another. Once both windows are on the screen and
the start-up has passed, the CPU time of each program and of each server (the scheduler's count
in /proc/PID/task/*/schedstat) is taken over --seconds, and the resident memory at the end. A
round starts everything afresh; the ratios are of one round, monitor over xload, so that the
machine's load of the moment weighs on both alike. The start-up is over once the monitor's
graphs are full (--settle, 160 s: 150 samples a graph), as for a strip kept on the desktop.

  bench/monitor/idle.py [--seconds N] [--rounds N] [--settle S] [--cores A,B,C,D]
                        [--monitor PATH] [--versus PATH]

BUILD_DIR (default build-release) is the build folder; without it a Release tree is configured
there. --cores are the monitor's, xload's, and their two servers' cores. --monitor runs another
build of the program (for comparing two builds against the same xload); --versus runs another
build in xload's place, so that two builds are compared within one round (the columns headed
xload are then that build's).
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def fail(what):
    sys.exit("idle.py: " + what)


def build():
    build_dir = os.environ.get("BUILD_DIR")
    if not build_dir:
        build_dir = os.path.join(ROOT, "build-release")
        subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release", "-DVANTREL_BUILD_TESTS=OFF"],
                       check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "vantrel-monitor"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(os.path.abspath(build_dir), "monitor", "app", "vantrel-monitor")


def pinned(core):
    return lambda: os.sched_setaffinity(0, {core})


def cpu_seconds(pid):
    """User and system time of a process and all its threads, from the scheduler's count."""
    total = 0
    tasks = "/proc/%d/task" % pid
    for task in os.listdir(tasks):
        try:
            with open("%s/%s/schedstat" % (tasks, task)) as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return total / 1e9


def rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def start_x(core):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
         "-noreset"], pass_fds=(write_end,), preexec_fn=pinned(core),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read1(16)
            if not chunk:
                break
            number += chunk
    if not number.endswith(b"\n"):
        server.kill()
        fail("Xvfb did not start (is the package xvfb installed?)")
    return server, ":" + number.decode().strip()


def wait_for_window(display, name, program, deadline=20.0):
    """Waits until a window called `name` is on the root window of `display`."""
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        if program.poll() is not None:
            fail("%s ended at start (exit code %d)" % (name, program.returncode))
        tree = subprocess.run(["xwininfo", "-root", "-tree", "-display", display],
                              capture_output=True, text=True).stdout
        if '"%s"' % name in tree:
            return
        time.sleep(0.05)
    fail("no window %s appeared on %s" % (name, display))


def stop(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def one_round(monitor, seconds, settle, cores, versus=None):
    servers = [start_x(cores[2]), start_x(cores[3])]
    programs = []
    try:
        env = dict(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SDL_VIDEODRIVER", None)
        other = ([versus], "vantrel-monitor") if versus else (["xload", "-update", "1"], "xload")
        commands = [([monitor], "vantrel-monitor"), other]
        for i, (argv, _) in enumerate(commands):
            env["DISPLAY"] = servers[i][1]
            programs.append(subprocess.Popen(argv, env=dict(env), preexec_fn=pinned(cores[i]),
                                             stdout=subprocess.DEVNULL))
        for i, (_, name) in enumerate(commands):
            wait_for_window(servers[i][1], name, programs[i])
        time.sleep(settle)  # start-up is not the idle cost
        pids = [p.pid for p in programs] + [s.pid for s, _ in servers]
        before = [cpu_seconds(pid) for pid in pids]
        t0 = time.monotonic()
        time.sleep(seconds)
        after = [cpu_seconds(pid) for pid in pids]
        wall = time.monotonic() - t0
        rss = [rss_mib(p.pid) for p in programs]
    finally:
        for p in programs:
            stop(p)
        for s, _ in servers:
            stop(s)
    # Both sample once a second: CPU per second of the wall clock is CPU per sample.
    per_sample = [(a - b) / wall * 1e6 for a, b in zip(after, before)]
    return {"monitor": per_sample[0], "xload": per_sample[1], "monitor X": per_sample[2],
            "xload X": per_sample[3], "monitor RSS": rss[0], "xload RSS": rss[1]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--settle", type=float, default=160)
    parser.add_argument("--cores", default="11,12,13,14")
    parser.add_argument("--monitor")
    parser.add_argument("--versus")
    args = parser.parse_args()
    cores = [int(c) for c in args.cores.split(",")]
    if len(cores) != 4:
        fail("--cores takes four cores: the monitor's, xload's and their servers'")
    monitor = os.path.abspath(args.monitor) if args.monitor else build()

    against = args.versus if args.versus else "xload"
    print("µs of CPU per sample (one a second) and resident memory, monitor against " + against)
    print("%-6s %10s %10s %10s %10s %9s %9s   %6s %6s %6s" %
          ("round", "monitor", "xload", "+X", "+X", "RSS MiB", "RSS MiB", "CPU", "+X", "RSS"))
    ratios = {"CPU": [], "+X": [], "RSS": []}
    for n in range(1, args.rounds + 1):
        r = one_round(monitor, args.seconds, args.settle, cores,
                      os.path.abspath(args.versus) if args.versus else None)
        both_m = r["monitor"] + r["monitor X"]
        both_x = r["xload"] + r["xload X"]
        cpu, both, rss = r["monitor"] / r["xload"], both_m / both_x, \
            r["monitor RSS"] / r["xload RSS"]
        ratios["CPU"].append(cpu)
        ratios["+X"].append(both)
        ratios["RSS"].append(rss)
        print("%-6d %10.0f %10.0f %10.0f %10.0f %9.1f %9.1f   %6.2f %6.2f %6.2f" %
              (n, r["monitor"], r["xload"], both_m, both_x, r["monitor RSS"], r["xload RSS"],
               cpu, both, rss), flush=True)
    print()
    print("monitor / %s, median (range) of %d rounds of %g s:" % (against, args.rounds,
                                                                args.seconds))
    for key, label in (("CPU", "program CPU"), ("+X", "program and X server CPU"),
                       ("RSS", "resident memory")):
        v = ratios[key]
        print("  %-26s %.2f (%.2f to %.2f)" % (label, statistics.median(v), min(v), max(v)))


if __name__ == "__main__":
    main()
