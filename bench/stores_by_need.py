#!/usr/bin/env python3
"""Command mode end to end where the stores' shapes matter: velmora-cli against
a NumPy script doing the same (loadtxt, the computation, savetxt), and
against an older velmora-cli (--before), rounds interleaved so that the load
of the machine falls on all alike.

    bench/stores_by_need.py --cli build/cli/velmora-cli [--before OLD/velmora-cli]
                            [--rounds 3] [--sizes 5000 20000] [--dir /tmp/velmora-stores]

Cases: cov and cor of a 100 x N by an N x 100 matrix (full-precision values,
TAB-separated), and mean of a column and of a row of 200,000 values. Each
run is measured with /usr/bin/time: CPU time (user + system), wall time and
peak memory (maximum resident set size). Figures are medians; "x inputs" is
the peak memory over the bytes of the input texts.

The NumPy script computes what the commands compute: cov is the covariance
of each row of A with each column of B dividing by n (np.cov(A, B.T,
bias=True), the cross block), cor their correlation coefficients
(np.corrcoef, the cross block), mean the mean of each row. NumPy runs with
OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE unset in its command only; the kernel
it then uses is named (threadpoolctl). Where NumPy is not installed for
/usr/bin/python3, its column stays empty.
"""

import argparse
import os
import random
import statistics
import subprocess
import sys

NUMPY_SCRIPT = r"""
import sys
import numpy as np
op, a, b, out = sys.argv[1:5]
A = np.loadtxt(a, delimiter="\t", ndmin=2)
if op == "mean":
    C = A.mean(axis=1)
else:
    B = np.loadtxt(b, delimiter="\t", ndmin=2)
    m = A.shape[0]
    C = (np.cov(A, B.T, bias=True) if op == "cov" else np.corrcoef(A, B.T))[:m, m:]
np.savetxt(out, C, delimiter="\t")
"""

KERNEL_SCRIPT = r"""
import threadpoolctl, numpy
print(", ".join("%s %s (%s, %d threads)" % (d["internal_api"], d.get("version"), d.get("architecture"), d["num_threads"])
                for d in threadpoolctl.threadpool_info()))
"""

PYTHON = "/usr/bin/python3"


def numpy_env():
    env = dict(os.environ)
    env.pop("OPENBLAS_CORETYPE", None)
    env.pop("OPENBLAS_L2_SIZE", None)
    return env


def write_matrix(path, rows, cols, seed):
    if os.path.exists(path):
        return
    rng = random.Random(seed)
    with open(path, "w") as f:
        for _ in range(rows):
            f.write("\t".join(repr(rng.uniform(-1, 1)) for _ in range(cols)))
            f.write("\n")


def timed(cmd, env=None):
    """CPU seconds (user + system), wall seconds and peak memory in MB of one run."""
    r = subprocess.run(["/usr/bin/time", "-f", "%U %S %e %M"] + cmd, env=env, capture_output=True, text=True)
    if r.returncode != 0:
        return None, r.stderr.strip().splitlines()[-2:] if r.stderr else []
    user, system, wall, kb = r.stderr.strip().splitlines()[-1].split()
    return (float(user) + float(system), float(wall), int(kb) / 1024), None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cli", required=True)
    ap.add_argument("--before")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--sizes", type=int, nargs="+", default=[5000, 20000])
    ap.add_argument("--dir", default="/tmp/velmora-stores")
    args = ap.parse_args()
    os.makedirs(args.dir, exist_ok=True)
    d = args.dir

    cases = []  # (name, op, a, b)
    for n in args.sizes:
        a, b = os.path.join(d, "a100x%d.txt" % n), os.path.join(d, "b%dx100.txt" % n)
        write_matrix(a, 100, n, 1)
        write_matrix(b, n, 100, 2)
        cases += [("cov 100x%d by %dx100" % (n, n), "cov", a, b), ("cor 100x%d by %dx100" % (n, n), "cor", a, b)]
    col, row = os.path.join(d, "col200000.txt"), os.path.join(d, "row200000.txt")
    write_matrix(col, 200000, 1, 3)
    write_matrix(row, 1, 200000, 4)
    cases += [("mean of a 200000 column", "mean", col, None), ("mean of a 200000 row", "mean", row, None)]

    script = os.path.join(d, "numpy_case.py")
    with open(script, "w") as f:
        f.write(NUMPY_SCRIPT)
    have_numpy = subprocess.run([PYTHON, "-c", "import numpy"], capture_output=True).returncode == 0
    if have_numpy:
        kernel = subprocess.run([PYTHON, "-c", KERNEL_SCRIPT], env=numpy_env(), capture_output=True, text=True)
        print("# NumPy's kernel:", kernel.stdout.strip() or kernel.stderr.strip().splitlines()[-1])

    programs = [("after", args.cli)] + ([("before", args.before)] if args.before else [])
    results = {}
    for _ in range(args.rounds):
        for name, op, a, b in cases:
            inputs = [a] + ([b] if b else [])
            for label, cli in programs:
                cmd = [cli, op, "-a", a] + (["-b", b] if b else []) + ["--out", os.path.join(d, "out-%s.mat" % label)]
                m, err = timed(cmd)
                results.setdefault((name, label), []).append(m if m else err)
            if have_numpy:
                cmd = [PYTHON, script, op, a, b or "-", os.path.join(d, "out-numpy.txt")]
                m, err = timed(cmd, numpy_env())
                results.setdefault((name, "numpy"), []).append(m if m else err)

    labels = [l for l, _ in programs] + (["numpy"] if have_numpy else [])
    print("# medians of %d interleaved rounds: CPU s / wall s / peak MB (x input bytes)" % args.rounds)
    for name, op, a, b in cases:
        size = sum(os.path.getsize(p) for p in [a] + ([b] if b else []))
        line = ["%-26s inputs %6.1f MB" % (name, size / 1e6)]
        med = {}
        for label in labels:
            runs = results[(name, label)]
            good = [r for r in runs if isinstance(r, tuple)]
            if not good:
                line.append("%s: failed %s" % (label, runs[-1]))
                continue
            cpu, wall, mb = (statistics.median(x[i] for x in good) for i in range(3))
            med[label] = (cpu, wall, mb)
            line.append("%s %.2f / %.2f / %.0f (%.1fx)" % (label, cpu, wall, mb, mb * 1024 * 1024 / size))
        if "after" in med and "numpy" in med:
            line.append("CPU after/numpy %.2f" % (med["after"][0] / med["numpy"][0]))
        if "after" in med and "before" in med:
            line.append("CPU before/after %.1f" % (med["before"][0] / med["after"][0]))
        print(" | ".join(line))


if __name__ == "__main__":
    sys.exit(main())
