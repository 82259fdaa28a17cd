#!/usr/bin/env python3
"""Inverse, determinant and product: our kernels against NumPy, side by side.

Runs bench_linalg (BM_InvA, BM_det, BM_MProduct) and the same operations in
NumPy on matrices of the same kind (random, diagonal 1, entries up to 1/n),
alternating round by round so that both see the same load on the machine, and
prints the median times and their ratio (ours / NumPy). NumPy uses whatever
BLAS and threads it is installed with; the environment is passed on as it is.

    bench/compare_numpy.py [--bench build-bench/bench/bench_linalg]
                           [--sizes 1000 2000] [--rounds 3]

Where NumPy is not installed, it says so and exits with 0.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time

KERNELS = [("inverse", "BM_InvA"), ("determinant", "BM_det"), ("product", "BM_MProduct")]


def ours(bench, sizes):
    """One run of bench_linalg over the sizes: {(name, n): milliseconds of real time}."""
    pattern = "^(%s)/(%s)$" % ("|".join(b for _, b in KERNELS), "|".join(str(n) for n in sizes))
    out = subprocess.run([bench, "--benchmark_filter=" + pattern, "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    result = {}
    for b in json.loads(out)["benchmarks"]:
        name, n = b["name"].split("/")
        if b.get("error_occurred"):
            sys.exit("%s: %s" % (b["name"], b.get("error_message", "failed")))
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        result[(name, int(n))] = b["real_time"] * scale
    return result


def theirs(np, sizes, repeats=3):
    """NumPy's median of a few runs per operation: {(name, n): milliseconds}."""
    rng = np.random.default_rng(1)
    result = {}
    for n in sizes:
        a = rng.uniform(-1, 1, (n, n)) / n + np.eye(n)
        b = rng.uniform(-1, 1, (n, n)) / n + np.eye(n)
        ops = {"BM_InvA": lambda: np.linalg.inv(a), "BM_det": lambda: np.linalg.det(a),
               "BM_MProduct": lambda: a @ b}
        for name, op in ops.items():
            op()  # warm up
            times = []
            for _ in range(repeats):
                t = time.perf_counter()
                op()
                times.append((time.perf_counter() - t) * 1e3)
            result[(name, n)] = statistics.median(times)
    return result


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", default=os.path.join(here, "..", "build-bench", "bench", "bench_linalg"))
    parser.add_argument("--sizes", type=int, nargs="+", default=[1000, 2000])
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    try:
        import numpy as np
    except ImportError:
        print("NumPy is not installed: comparison skipped")
        return 0
    if not os.access(args.bench, os.X_OK):
        sys.exit("%s not found: build with -DVELMORA_BENCH=ON or pass --bench" % args.bench)

    mine, numpy = {}, {}
    for _ in range(args.rounds):
        for key, ms in ours(args.bench, args.sizes).items():
            mine.setdefault(key, []).append(ms)
        for key, ms in theirs(np, args.sizes).items():
            numpy.setdefault(key, []).append(ms)

    print("NumPy %s; VELMORA_THREADS=%s, OPENBLAS_NUM_THREADS=%s; %d rounds, medians of real time"
          % (np.__version__, os.environ.get("VELMORA_THREADS", "-"),
             os.environ.get("OPENBLAS_NUM_THREADS", "-"), args.rounds))
    print("%-12s %6s %12s %12s %8s" % ("kernel", "n", "ours ms", "NumPy ms", "ratio"))
    for label, name in KERNELS:
        for n in args.sizes:
            a, b = statistics.median(mine[(name, n)]), statistics.median(numpy[(name, n)])
            print("%-12s %6d %12.1f %12.1f %8.2f" % (label, n, a, b, a / b))
    return 0


if __name__ == "__main__":
    sys.exit(main())
