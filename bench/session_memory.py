#!/usr/bin/env python3
"""Peak memory of velmora-cli's session mode for an n x n inverse.

Usage: session_memory.py PATH/TO/velmora-cli [n]

Runs three sessions that differ only in their last events: the memory dialogs
alone (stores enlarged), those plus setting the A text, and those plus the
inverse. Prints each peak resident size, and the growth over the first one
(what the text and the command cost) as a multiple of the A text and of the
session file.

Two inputs, each diagonally dominant (always invertible):
- small integers: A's text (about 2.5 MB at n = 1000) is far smaller than
  its inverse's text of 15-digit numbers;
- full precision: every value written with 15 significant digits as the
  program writes its results, so A's text and the inverse's text are of about
  the same size.
"""
import json
import multiprocessing
import os
import random
import subprocess
import sys
import tempfile


def peak_kb(cli, path):
    # Called in a worker forked before this script held any large text: a
    # child's peak counts the resident size of the process it was forked from.
    proc = subprocess.Popen([cli, "session", path], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if status != 0:
        sys.exit(f"velmora-cli failed on {path}: status {status}")
    return usage.ru_maxrss  # kilobytes on Linux


def number_text(x):
    """A value as the program writes it: 15 significant digits, a leading blank
    for x >= 0, no zero before the point."""
    t = f"{abs(x):.15g}"
    if t.startswith("0."):
        t = t[1:]
    return ("-" if x < 0 else " ") + t


def small_integers(n, rnd):
    return "\r\n".join("\t".join(str(rnd.randint(-9, 9) + (50 if i == j else 0)) for j in range(n))
                       for i in range(n))


def full_precision(n, rnd):
    # Off-diagonal values in (-1, 1), the diagonal about 2 sqrt(n): the inverse's
    # values are of the same order as A's, so both texts are of about one size.
    d = 2 * n ** 0.5
    return "\r\n".join("\t".join(number_text(rnd.uniform(-1, 1) + (d if i == j else 0)) for j in range(n))
                       for i in range(n))


def measure(pool, cli, n, title, a, tmp):
    memory = []
    for f, tate, yoko in (("A", "txtATate", "txtAYoko"), ("B", "txtBTate", "txtBYoko"),
                          ("C", "txtMatCTate", "txtMatCYoko")):
        memory += [{"click": "frmMain.mnu" + f},
                   {"set": f"frmMat{f}.{tate}", "text": str(n + 1)},
                   {"set": f"frmMat{f}.{yoko}", "text": str(2 * n + 1)},
                   {"click": f"frmMat{f}.cmdOK"}]
    cases = [("memory dialogs", memory),
             ("+ set A", memory + [{"set": "frmMain.rtxtA", "text": a}]),
             ("+ inverse", memory + [{"set": "frmMain.rtxtA", "text": a}, {"click": "frmMain.cmdInverse"}])]
    peaks = []
    for name, events in cases:
        path = os.path.join(tmp, "session.json")
        text = json.dumps({"folder": tmp, "events": events})
        with open(path, "w") as f:
            f.write(text)
        del text
        peaks.append((name, pool.apply(peak_kb, (cli, path)), os.path.getsize(path)))
    result, messages = inverse_text(cli, path)
    base = peaks[0][1]
    print(f"n = {n}, {title}: A text {len(a)} bytes, inverse text {len(result)} bytes, "
          f"session file {peaks[-1][2]} bytes")
    for name, kb, size in peaks:
        grown = (kb - base) * 1024
        print(f"  {name:16s} peak {kb / 1024:8.1f} MB  growth {grown / 2**20:7.1f} MB"
              f" = {grown / len(a):5.2f} x A text, {grown / size:5.2f} x session file")
    for m in messages:
        print(f"  message: {m}")


def inverse_text(cli, path):
    """The B text the inverse session ends with, and its messages."""
    out = subprocess.run([cli, "session", path], stdout=subprocess.PIPE, check=True).stdout
    state = json.loads(out)
    return state["forms"]["frmMain"]["texts"]["rtxtB"], [m["text"] for m in state["messages"]]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    cli = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    with multiprocessing.get_context("fork").Pool(1) as pool, tempfile.TemporaryDirectory() as tmp:
        measure(pool, cli, n, "small integers", small_integers(n, random.Random(1)), tmp)
        measure(pool, cli, n, "full precision", full_precision(n, random.Random(1)), tmp)


if __name__ == "__main__":
    main()
