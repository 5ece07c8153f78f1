#!/usr/bin/env python3
"""A recursive build across one pool of job slots.

One top directory and 49 sub-directories, each with 10 local targets; the top
runs `$(MAKE) -C dir` for every sub-directory and has its own 10 targets.
Each recipe does a little work (a short sleep) and records, under flock, how
many recipes run at once in the whole tree.  The build runs with -j2 (one pool
of two slots shared by all sub-makes) and with -j1 (everything one after the
other); -j2 must take at most as long, and the tree must never run more than
two recipes at once.

  python3 bench/jobserver_recursive.py --program build/default/qormake [--runs N] [--work SECONDS]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

RECORD = """#!/bin/sh
cd "$(dirname "$0")"
flock lk sh -c 'n=$(($(cat cur) + 1)); echo $n > cur; [ $n -gt $(cat max) ] && echo $n > max; :'
sleep {work}
flock lk sh -c 'echo $(($(cat cur) - 1)) > cur'
"""


def write_tree(root, work):
    with open(os.path.join(root, "record.sh"), "w") as out:
        out.write(RECORD.format(work=work))
    local = " ".join(f"t{i}" for i in range(10))
    subdirs = [f"d{i:02}" for i in range(49)]
    for sub in subdirs:
        os.makedirs(os.path.join(root, sub))
        with open(os.path.join(root, sub, "Makefile"), "w") as out:
            out.write(f"all: {local}\n{local}: ; @sh ../record.sh\n")
    with open(os.path.join(root, "Makefile"), "w") as out:
        out.write(f"all: {' '.join(subdirs)} {local}\n.PHONY: {' '.join(subdirs)}\n")
        out.write(f"{' '.join(subdirs)}: ; @$(MAKE) -s -C $@\n{local}: ; @sh record.sh\n")


def run_once(program, root, jobs):
    for name, text in (("cur", "0\n"), ("max", "0\n")):
        with open(os.path.join(root, name), "w") as out:
            out.write(text)
    start = time.perf_counter()
    done = subprocess.run([program, "-s", f"-j{jobs}"], cwd=root, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if done.returncode != 0 or done.stderr:
        sys.exit(f"-j{jobs} failed: {done.returncode} {done.stderr.decode(errors='replace')}")
    with open(os.path.join(root, "max")) as f:
        most = int(f.read())
    return elapsed, most


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--work", default="0.02", help="seconds each recipe sleeps")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    root = tempfile.mkdtemp(prefix="qormake-bench-recursive-")
    try:
        write_tree(root, args.work)
        results = {}
        for jobs in (1, 2):
            times, most = [], 0
            for _ in range(args.runs):
                elapsed, peak = run_once(program, root, jobs)
                times.append(elapsed)
                most = max(most, peak)
            results[jobs] = (min(times), sorted(times)[len(times) // 2], most)
            print(f"-j{jobs}: best {min(times):.2f} s, median {results[jobs][1]:.2f} s, "
                  f"most recipes at once {most}")
        ok = results[2][0] <= results[1][0] and results[2][2] <= 2
        print(f"-j2/-j1 (best): {results[2][0] / results[1][0]:.2f}; "
              f"{'within' if ok else 'OUTSIDE'} the bounds (at most -j1's time, at most 2 at once)")
        return 0 if ok else 1
    finally:
        shutil.rmtree(root)


if __name__ == "__main__":
    sys.exit(main())
