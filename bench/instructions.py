#!/usr/bin/env python3
"""Counts the instructions of one drawing of each benchmark scene under callgrind, for two builds,
and prints them with their ratio. Unlike times, the counts do not move with the load of a shared
machine; they do not see the cost of memory (a copy is a few instructions per 32 bytes), so they
complement the timed comparison (compare.py) rather than replace it.

  bench/instructions.py BASE_BUILD NEW_BUILD [--runs 256] [--filter REGEX]

BASE_BUILD and NEW_BUILD are build directories holding bench/vantrel_instructions."""
import argparse
import os
import re
import subprocess
import tempfile

SCENES = ["Canvas/169x65", "Canvas/3000x65", "Canvas/1000x200", "Canvas/3000x1000",
          "DrawGraph/1", "DrawGraph/2", "DrawGraph/3", "FeedTick"]


def count(build, scene, runs):
    binary = os.path.join(build, "bench", "vantrel_instructions")
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--collect-atstart=no",
                        "--callgrind-out-file=" + out, binary, scene, str(runs)],
                       check=True, capture_output=True)
        text = open(out).read()
    m = re.search(r"^(?:summary|totals):\s+(\d+)", text, re.M)
    return int(m.group(1)) / runs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("base")
    ap.add_argument("new")
    ap.add_argument("--runs", type=int, default=256)
    ap.add_argument("--filter", default="")
    a = ap.parse_args()
    print(f"{'scene':18} {'base instr':>12} {'new instr':>12} {'new/base':>9}")
    for scene in SCENES:
        if a.filter and not re.search(a.filter, scene):
            continue
        base = count(a.base, scene, a.runs)
        new = count(a.new, scene, a.runs)
        print(f"{scene:18} {base:12.0f} {new:12.0f} {new / base:9.3f}", flush=True)


if __name__ == "__main__":
    main()
