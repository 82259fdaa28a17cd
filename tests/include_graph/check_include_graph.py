#!/usr/bin/env python3
"""Fails, naming the circle, when the project's own files include each other in a circle.

A header and its source file (ui/qt_desk.h and ui/qt_desk.cpp) are one unit:
unit X depends on unit Y when a file of X has `#include "..."` of a file of Y.
Includes that name no file of the tree (system and generated headers) are left out.

Usage: check_include_graph.py SOURCE_DIR
"""
import os
import re
import sys

EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".c")
SKIP_DIRS = {".git", "debian"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def unit(path):
    return os.path.splitext(path)[0]


def sources(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith(EXTENSIONS):
                yield os.path.relpath(os.path.join(folder, name), root)


def graph(root):
    files = set(sources(root))
    edges = {}
    for path in sorted(files):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for name in INCLUDE.findall(text):
            # From the top of the tree first (the project's style), then beside the file.
            for candidate in (name, os.path.join(os.path.dirname(path), name)):
                candidate = os.path.normpath(candidate)
                if candidate in files:
                    if unit(candidate) != unit(path):
                        edges.setdefault(unit(path), {}).setdefault(unit(candidate), (path, candidate))
                    break
    return edges


def find_cycle(edges):
    """One circle as a list of units (first == last), or None."""
    state = {}  # 1: on the path, 2: done
    for start in sorted(edges):
        if state.get(start):
            continue
        path = [start]
        state[start] = 1
        stack = [iter(sorted(edges.get(start, {})))]
        while stack:
            nxt = next(stack[-1], None)
            if nxt is None:
                state[path.pop()] = 2
                stack.pop()
                continue
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if not state.get(nxt):
                state[nxt] = 1
                path.append(nxt)
                stack.append(iter(sorted(edges.get(nxt, {}))))
    return None


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    edges = graph(sys.argv[1])
    cycle = find_cycle(edges)
    if cycle is None:
        print("no circle among %d units" % len(set(edges) | {u for d in edges.values() for u in d}))
        return 0
    print("include circle: " + " -> ".join(cycle), file=sys.stderr)
    for a, b in zip(cycle, cycle[1:]):
        src, dst = edges[a][b]
        print('  %s includes "%s"' % (src, dst), file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
