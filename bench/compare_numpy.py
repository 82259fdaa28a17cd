#!/usr/bin/env python3
"""Our kernels, text reading and writing and whole commands against NumPy.

Three comparisons, chosen with --what (all three by default):

kernels   bench_linalg (BM_InvA, BM_det, BM_MProduct) and the same operations
          in NumPy on matrices of the same kind (random, diagonal 1, entries
          up to 1/n): medians of real time and their ratio (ours / NumPy).
text      bench_cli's BM_ReadText and BM_WriteText (velmora-cli's reading and
          writing of a full-precision n x n text, 17 significant digits) and
          numpy.loadtxt / numpy.savetxt (fmt %.17g) on a text of the same
          kind: bytes per CPU second and their ratio (ours / NumPy; the goal
          is at least 2).
commands  velmora-cli inv, det and prod end to end (file in, --out file out)
          and a Python script doing the same (loadtxt, the NumPy call,
          savetxt; interpreter start included): CPU time (user + system, all
          threads) and real time, and the CPU ratio (ours / NumPy; the goal is
          at most 1). --before names a second velmora-cli (an older build)
          run in the same rounds.

Rounds alternate ours and NumPy's so that both see the same load on the
machine. The NumPy side runs with OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE
removed from its environment (ours keeps them), and names its BLAS kernel
with threadpoolctl where that is installed.

    bench/compare_numpy.py [--what kernels text commands] [--bench-dir build-bench/bench]
                           [--cli build-bench/cli/velmora-cli] [--before OLD-velmora-cli]
                           [--sizes 1000 2000] [--text-sizes 1000 3000] [--rounds 3]

Where NumPy is not installed, it says so and exits with 0.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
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


def numpy_env():
    """The environment of the NumPy side: without the OpenBLAS core settings."""
    env = dict(os.environ)
    env.pop("OPENBLAS_CORETYPE", None)
    env.pop("OPENBLAS_L2_SIZE", None)
    return env


def numpy_kernel():
    """NumPy's version and BLAS kernel as threadpoolctl names it, in the NumPy environment."""
    script = ("import json, numpy\n"
              "try:\n"
              "    from threadpoolctl import threadpool_info\n"
              "    info = [{k: p.get(k) for k in ('internal_api', 'version', 'architecture', 'num_threads')}"
              " for p in threadpool_info()]\n"
              "except ImportError:\n"
              "    info = 'threadpoolctl not installed'\n"
              "print(json.dumps({'numpy': numpy.__version__, 'blas': info}))\n")
    out = subprocess.run([sys.executable, "-c", script], env=numpy_env(), check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)


def timed(argv, env=None):
    """Runs a program to its end: (CPU seconds of it and its threads, real seconds)."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    if status != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(argv), status, err.strip()))
    return usage.ru_utime + usage.ru_stime, wall


def write_matrix(np, path, n, seed):
    """A full-precision n x n text (%.17g, TAB, LF), diagonally dominant."""
    rng = np.random.default_rng(seed)
    np.savetxt(path, rng.uniform(-1, 1, (n, n)) / n + np.eye(n), fmt="%.17g", delimiter="\t")


NUMPY_TEXT = """
import sys, time, numpy as np
path, out = sys.argv[1], sys.argv[2]
t = time.process_time(); a = np.loadtxt(path, delimiter="\\t"); r = time.process_time() - t
t = time.process_time(); np.savetxt(out, a, fmt="%.17g", delimiter="\\t"); w = time.process_time() - t
print(r, w)
"""

NUMPY_COMMAND = """
import sys, numpy as np
op, out, files = sys.argv[1], sys.argv[2], sys.argv[3:]
m = [np.loadtxt(f, delimiter="\\t") for f in files]
r = {"inv": lambda: np.linalg.inv(m[0]), "det": lambda: np.array([[np.linalg.det(m[0])]]),
     "prod": lambda: m[0] @ m[1]}[op]()
np.savetxt(out, r, fmt="%.17g", delimiter="\\t")
"""


def compare_text(np, bench_dir, sizes, rounds, folder):
    bench = os.path.join(bench_dir, "bench_cli")
    if not os.access(bench, os.X_OK):
        sys.exit("%s not found: build with -DVELMORA_BENCH=ON or pass --bench-dir" % bench)
    script = os.path.join(folder, "numpy_text.py")
    with open(script, "w") as f:
        f.write(NUMPY_TEXT)
    ours, theirs = {}, {}
    pattern = "^BM_(Read|Write)Text/(%s)/" % "|".join(str(n) for n in sizes)
    for _ in range(rounds):
        out = subprocess.run([bench, "--benchmark_filter=" + pattern, "--benchmark_format=json"],
                             check=True, capture_output=True, text=True).stdout
        for b in json.loads(out)["benchmarks"]:
            if b.get("error_occurred"):
                sys.exit("%s: %s" % (b["name"], b.get("error_message", "failed")))
            kind = "read" if b["name"].startswith("BM_Read") else "write"
            n = int(b["name"].split("/")[1])
            ours.setdefault((kind, n), []).append(b["MB_per_cpu_s"])
        for n in sizes:
            path, out_path = os.path.join(folder, "t%d.txt" % n), os.path.join(folder, "t%d.out" % n)
            if not os.path.exists(path):
                write_matrix(np, path, n, n)
            r, w = map(float, subprocess.run([sys.executable, script, path, out_path], env=numpy_env(), check=True,
                                             capture_output=True, text=True).stdout.split())
            theirs.setdefault(("read", n), []).append(os.path.getsize(path) / r / 1e6)
            theirs.setdefault(("write", n), []).append(os.path.getsize(out_path) / w / 1e6)
            os.remove(out_path)
    print("\nReading and writing full-precision texts: MB of text per CPU second, medians of %d rounds" % rounds)
    print("%-6s %6s %12s %12s %8s" % ("", "n", "ours", "NumPy", "ratio"))
    for kind in ("read", "write"):
        for n in sizes:
            a, b = statistics.median(ours[(kind, n)]), statistics.median(theirs[(kind, n)])
            print("%-6s %6d %12.1f %12.1f %8.2f" % (kind, n, a, b, a / b))


def compare_commands(np, cli, before, sizes, rounds, folder):
    if not os.access(cli, os.X_OK):
        sys.exit("%s not found: pass --cli" % cli)
    script = os.path.join(folder, "numpy_command.py")
    with open(script, "w") as f:
        f.write(NUMPY_COMMAND)
    sides = [("ours", cli)] + ([("before", before)] if before else [])
    results = {}
    out = os.path.join(folder, "out.txt")
    for n in sizes:
        a, b = os.path.join(folder, "a%d.txt" % n), os.path.join(folder, "b%d.txt" % n)
        if not os.path.exists(a):
            write_matrix(np, a, n, 2 * n)
            write_matrix(np, b, n, 2 * n + 1)
        for op in ("inv", "det", "prod"):
            files = [a, b] if op == "prod" else [a]
            for r in range(rounds):
                runs = [(name, lambda p=path: timed([p, op, "-a", files[0]] + (["-b", files[1]] if op == "prod" else [])
                                                    + ["--out", out]))
                        for name, path in sides]
                runs.append(("NumPy", lambda: timed([sys.executable, script, op, out] + files, env=numpy_env())))
                # Each round in another order, so that no side always comes first.
                runs = runs[r % len(runs):] + runs[:r % len(runs)]
                for name, run in runs:
                    results.setdefault((op, n, name), []).append(run())
                    os.remove(out)
    names = [name for name, _ in sides]
    print("\nEnd to end (file in, file out): CPU s (user + system) and real s, medians of %d interleaved rounds" % rounds)
    head = "%-5s %5s" % ("", "n")
    for name in names + ["NumPy"]:
        head += " %9s %8s" % (name + " cpu", "real")
    head += " %10s" % "ours/NumPy"
    if before:
        head += " %11s" % "before/NumPy"
    print(head)
    for op in ("inv", "det", "prod"):
        for n in sizes:
            line = "%-5s %5d" % (op, n)
            med = {}
            for name in names + ["NumPy"]:
                cpu = statistics.median(c for c, _ in results[(op, n, name)])
                wall = statistics.median(w for _, w in results[(op, n, name)])
                med[name] = cpu
                line += " %9.2f %8.2f" % (cpu, wall)
            line += " %10.2f" % (med["ours"] / med["NumPy"])
            if before:
                line += " %11.2f" % (med["before"] / med["NumPy"])
            print(line)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--what", nargs="+", choices=["kernels", "text", "commands"],
                        default=["kernels", "text", "commands"])
    parser.add_argument("--bench", default=None, help="bench_linalg (default: in --bench-dir)")
    parser.add_argument("--bench-dir", default=os.path.join(here, "..", "build-bench", "bench"))
    parser.add_argument("--cli", default=os.path.join(here, "..", "build-bench", "cli", "velmora-cli"))
    parser.add_argument("--before", default=None, help="another velmora-cli to run beside --cli")
    parser.add_argument("--sizes", type=int, nargs="+", default=[1000, 2000])
    parser.add_argument("--text-sizes", type=int, nargs="+", default=[1000, 3000])
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    try:
        import numpy as np
    except ImportError:
        print("NumPy is not installed: comparison skipped")
        return 0
    kernel = numpy_kernel()
    print("NumPy %s, BLAS %s (NumPy without OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE); "
          "VELMORA_THREADS=%s, OPENBLAS_NUM_THREADS=%s"
          % (kernel["numpy"], json.dumps(kernel["blas"]), os.environ.get("VELMORA_THREADS", "-"),
             os.environ.get("OPENBLAS_NUM_THREADS", "-")))
    if "kernels" in args.what:
        bench = args.bench or os.path.join(args.bench_dir, "bench_linalg")
        if not os.access(bench, os.X_OK):
            sys.exit("%s not found: build with -DVELMORA_BENCH=ON or pass --bench" % bench)
        mine, numpy = {}, {}
        for _ in range(args.rounds):
            for key, ms in ours(bench, args.sizes).items():
                mine.setdefault(key, []).append(ms)
            for key, ms in theirs(np, args.sizes).items():
                numpy.setdefault(key, []).append(ms)
        print("\nKernels: %d rounds, medians of real time (NumPy in this process, with its environment as given)"
              % args.rounds)
        print("%-12s %6s %12s %12s %8s" % ("kernel", "n", "ours ms", "NumPy ms", "ratio"))
        for label, name in KERNELS:
            for n in args.sizes:
                a, b = statistics.median(mine[(name, n)]), statistics.median(numpy[(name, n)])
                print("%-12s %6d %12.1f %12.1f %8.2f" % (label, n, a, b, a / b))
    folder = tempfile.mkdtemp(prefix="velmora-compare-")
    try:
        if "text" in args.what:
            compare_text(np, args.bench_dir, args.text_sizes, args.rounds, folder)
        if "commands" in args.what:
            compare_commands(np, args.cli, args.before, args.sizes, args.rounds, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
