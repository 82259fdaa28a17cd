#!/usr/bin/env python3
"""The desktop's start-up: from the start of the process to its first paint,
against a minimal Qt 6 Widgets window (bench/first_paint_minimal.cpp), runs
interleaved so that the load of the machine falls on all alike.

    bench/first_paint.py --build build [--before OLD/app/velmora] [--rounds 15]

Every program gets bench/first_paint_probe.cpp preloaded (LD_PRELOAD): when
the first widget has been painted and that repaint is done, it writes the
monotonic clock and the process's CPU time and ends the program. Wall time
is counted from just before the process is started. Runs under the display
in DISPLAY, or under an Xvfb of its own when none is set (or with --xvfb).
Prints the medians and the ratios to the minimal window; the goal is the
desktop within 1.3 x the minimal window's wall time.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time


def start_xvfb():
    for n in range(91, 120):
        if os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
            continue
        proc = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % n):
                return proc, ":%d" % n
            time.sleep(0.05)
        proc.terminate()
    sys.exit("cannot start Xvfb")


def one_run(program, probe, display):
    read, write = os.pipe()
    env = dict(os.environ, DISPLAY=display, LD_PRELOAD=probe, VELMORA_PAINT_FD=str(write))
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("WAYLAND_DISPLAY", None)
    start = time.monotonic()
    proc = subprocess.Popen([program], env=env, pass_fds=(write,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        line = f.read().strip()
    try:
        proc.wait(timeout=30)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return None
    parts = line.split()
    if len(parts) != 3 or parts[0] != "first-paint":
        return None
    return float(parts[1]) - start, float(parts[2])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--before", help="an older velmora to compare (its own build folder)")
    ap.add_argument("--rounds", type=int, default=15)
    ap.add_argument("--xvfb", action="store_true", help="always start an Xvfb of its own")
    args = ap.parse_args()

    probe = os.path.abspath(os.path.join(args.build, "bench", "libfirst_paint_probe.so"))
    programs = [("minimal", os.path.join(args.build, "bench", "first_paint_minimal")),
                ("velmora", os.path.join(args.build, "app", "velmora"))]
    if args.before:
        programs.append(("before", args.before))
    for _, p in programs + [("probe", probe)]:
        if not os.path.exists(p):
            sys.exit("missing: %s (configure with -DVELMORA_BENCH=ON and build first_paint_probe, "
                     "first_paint_minimal and velmora)" % p)

    xvfb = None
    display = os.environ.get("DISPLAY")
    if args.xvfb or not display:
        if not shutil.which("Xvfb"):
            sys.exit("no DISPLAY and no Xvfb")
        xvfb, display = start_xvfb()
    try:
        for name, p in programs:  # once each to warm the caches of the files they load
            one_run(p, probe, display)
        times = {name: [] for name, _ in programs}
        for _ in range(args.rounds):
            for name, p in programs:
                r = one_run(p, probe, display)
                if r:
                    times[name].append(r)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()

    base_wall = statistics.median(w for w, _ in times["minimal"])
    base_cpu = statistics.median(c for _, c in times["minimal"])
    print("# first paint, medians of %d interleaved rounds (wall from the process start; CPU of the process)"
          % args.rounds)
    for name, _ in programs:
        runs = times[name]
        if not runs:
            print("%-8s no run painted" % name)
            continue
        wall = statistics.median(w for w, _ in runs)
        cpu = statistics.median(c for _, c in runs)
        print("%-8s wall %6.1f ms (%.2f x minimal)  CPU %6.1f ms (%.2f x minimal)  [%d runs]"
              % (name, wall * 1e3, wall / base_wall, cpu * 1e3, cpu / base_cpu, len(runs)))


if __name__ == "__main__":
    sys.exit(main())
