#!/usr/bin/env python3
"""Writes a chain of COUNT intermediate files between one source and one goal.

  out: c1
  c1: c2
  ...
  cCOUNT: src
  .INTERMEDIATE: c1 ... cCOUNT

"explicit" (the default) names every link with an explicit rule; "pattern"
makes each link from a pattern rule instead (%.1: %.0, %.2: %.1, ...: the
goal out.COUNT from the source out.0), so that the chain is found by implicit
search.  The source and the goal exist and the goal is the newer, the
intermediates do not: a run looks through the whole chain and has nothing to
do.  With --stale the source is the newer, so a run remakes every link (each
recipe is `: > $@`, run by the shell) and then deletes the intermediates.
Times are set explicitly; nothing sleeps.

usage: gen_intermediate_chain.py DIR COUNT [--pattern] [--stale]
"""
import os
import sys
import time


def touch(path, when):
    with open(path, "wb"):
        pass
    os.utime(path, ns=(when, when))


def explicit_makefile(count):
    lines = ["out: c1", "\t@: > $@"]
    for i in range(1, count + 1):
        source = "c%d" % (i + 1) if i < count else "src"
        lines.append("c%d: %s" % (i, source))
        lines.append("\t@: > $@")
    lines.append(".INTERMEDIATE: " + " ".join("c%d" % i for i in range(1, count + 1)))
    return lines, "src", "out"


def pattern_makefile(count):
    lines = []
    for i in range(1, count + 1):
        lines.append("%%.%d: %%.%d" % (i, i - 1))
        lines.append("\t@: > $@")
    return lines, "out.0", "out.%d" % count


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    flags = {a for a in sys.argv[1:] if a.startswith("--")}
    if len(args) != 2 or not flags <= {"--pattern", "--stale"}:
        sys.exit(__doc__.strip().splitlines()[-1])
    root, count = args[0], int(args[1])
    os.makedirs(root, exist_ok=True)
    make = pattern_makefile if "--pattern" in flags else explicit_makefile
    lines, source, goal = make(count)
    if goal != "out":
        lines.insert(0, "all: " + goal)
        lines.insert(1, ".PHONY: all")
    with open(os.path.join(root, "Makefile"), "w") as f:
        f.write("\n".join(lines) + "\n")
    now = time.time_ns()
    old, new = now - 3600 * 10**9, now - 60 * 10**9
    if "--stale" in flags:
        old, new = new, old
    touch(os.path.join(root, source), old)
    touch(os.path.join(root, goal), new)


if __name__ == "__main__":
    main()
