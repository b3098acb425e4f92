#!/usr/bin/env python3
"""Times two builds of vantrel_bench in alternating rounds, pinned to one core, and prints per
benchmark the median over the rounds of each build and their ratio, then each build's own ratios
(canvas/floor, cairo/canvas, drawing/floor) round by round, with their median and range.

  bench/compare.py BASE_BENCH NEW_BENCH [--rounds 9] [--core 12] [--filter REGEX]

Each round runs both builds once, in turns (the first of a round alternates), each with three
repetitions; a build's figure for a round is the median of its repetitions. "new/base" is the
ratio of the medians over the rounds, "per round" the median of the rounds' own ratios."""
import argparse
import json
import statistics
import subprocess
import sys
import tempfile


def run(binary, core, flt):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        cmd = ["taskset", "-c", str(core), binary, "--benchmark_out=" + out.name,
               "--benchmark_out_format=json", "--benchmark_repetitions=3",
               "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.1"]
        if flt:
            cmd.append("--benchmark_filter=" + flt)
        subprocess.run(cmd, check=True, capture_output=True)
        report = json.load(open(out.name))
    result = {}
    for b in report["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"]
        result[name] = b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
        if "floor_ns" in b:
            result[name + " floor"] = b["floor_ns"]
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("base")
    ap.add_argument("new")
    ap.add_argument("--rounds", type=int, default=9)
    ap.add_argument("--core", type=int, default=12)
    ap.add_argument("--filter", default="")
    a = ap.parse_args()
    times = {a.base: {}, a.new: {}}
    for r in range(a.rounds):
        order = [a.base, a.new] if r % 2 == 0 else [a.new, a.base]
        for binary in order:
            for name, t in run(binary, a.core, a.filter).items():
                times[binary].setdefault(name, []).append(t)
        print(f"round {r + 1} of {a.rounds}", file=sys.stderr)
    base = {k: statistics.median(v) for k, v in times[a.base].items()}
    new = {k: statistics.median(v) for k, v in times[a.new].items()}
    # The two runs of a round follow each other, so their ratio is the least disturbed by a
    # shared machine's slow swings; its median over the rounds is the figure to trust.
    print(f"{'benchmark':34} {'base ns':>10} {'new ns':>10} {'new/base':>9} {'per round':>9}"
          f"  {'range':>13}")
    for name in base:
        if name in new:
            rounds = [n / b for b, n in zip(times[a.base][name], times[a.new][name])]
            print(f"{name:34} {base[name]:10.0f} {new[name]:10.0f} {new[name] / base[name]:9.3f}"
                  f" {statistics.median(rounds):9.3f}  {min(rounds):6.3f}-{max(rounds):.3f}")
    print()
    # Each build's own ratios, round by round: a drawing and its floor ran in the same process a
    # moment apart. The median of the rounds and their range.
    print(f"{'build':5} {'ratio':38} {'median':>7}  {'range':>11}")
    for label, binary in (("base", a.base), ("new", a.new)):
        figures = times[binary]

        def ratio(what, top, bottom):
            if top in figures and bottom in figures:
                r = [t / f for t, f in zip(figures[top], figures[bottom])]
                print(f"{label:5} {what:38} {statistics.median(r):7.2f}  {min(r):5.2f}-{max(r):.2f}")

        for name in figures:
            if name.startswith("BM_Canvas/"):
                scene = name.split("/", 1)[1]
                ratio(f"{scene} canvas/floor", name, "BM_Floor/" + scene)
                ratio(f"{scene} cairo/canvas", "BM_Cairo/" + scene, name)
            elif name.startswith("BM_DrawGraph/") and not name.endswith("floor"):
                ratio(f"{name.split('/', 1)[1]} drawing/floor", name, name + " floor")

if __name__ == "__main__":
    main()
