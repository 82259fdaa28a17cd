#!/usr/bin/env python3
"""Peak memory of velmora-cli's session mode for an n x n inverse.

Usage: session_memory.py PATH/TO/velmora-cli [n]

Runs three sessions that differ only in their last events: the memory dialogs
alone (stores enlarged), those plus setting the A text, and those plus the
inverse. Prints each peak resident size, and the growth over the first one
(what the text and the command cost) as a multiple of the A text and of the
session file.
"""
import json
import os
import random
import subprocess
import sys
import tempfile


def peak_kb(cli, path):
    proc = subprocess.Popen([cli, "session", path], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if status != 0:
        sys.exit(f"velmora-cli failed on {path}: status {status}")
    return usage.ru_maxrss  # kilobytes on Linux


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    cli = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    rnd = random.Random(1)
    # Diagonally dominant integers: always invertible.
    a = "\r\n".join("\t".join(str(rnd.randint(-9, 9) + (50 if i == j else 0)) for j in range(n)) for i in range(n))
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
    with tempfile.TemporaryDirectory() as tmp:
        peaks = []
        for name, events in cases:
            path = os.path.join(tmp, "session.json")
            text = json.dumps({"folder": tmp, "events": events})
            with open(path, "w") as f:
                f.write(text)
            peaks.append((name, peak_kb(cli, path), len(text)))
    base = peaks[0][1]
    print(f"n = {n}: A text {len(a)} bytes, session file {peaks[-1][2]} bytes")
    for name, kb, size in peaks:
        grown = (kb - base) * 1024
        print(f"{name:16s} peak {kb / 1024:8.1f} MB  growth {grown / 2**20:7.1f} MB"
              f" = {grown / len(a):5.2f} x A text, {grown / size:5.2f} x session file")


if __name__ == "__main__":
    main()
