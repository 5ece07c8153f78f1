#!/usr/bin/env python3
"""No-op run of a 5,000-object build: objects made by the built-in %.o: %.c
rule (named only as prerequisites of one link target) against the same build
written with one explicit rule per object.

Usage: python3 bench/implicit_noop.py PATH/TO/qormake [--runs N] [--dirs D --files F]

Everything is up to date, so each run only reads the makefile, searches the
rules and looks at modification times.  Prints the best and median wall time
of N runs for each makefile and their ratio.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def make_tree(root, dirs, files):
    objects = []
    for d in range(dirs):
        folder = os.path.join(root, "src", f"d{d}")
        os.makedirs(folder)
        for i in range(files):
            base = os.path.join("src", f"d{d}", f"f{i}")
            with open(os.path.join(root, base + ".c"), "w") as out:
                out.write(f"int f{d}_{i};\n")
            objects.append(base + ".o")
    return objects


def set_times(root, objects):
    # Sources old, objects newer, the program newest: nothing to do.
    now = time.time()
    for obj in objects:
        os.utime(os.path.join(root, obj[:-2] + ".c"), (now - 300, now - 300))
        path = os.path.join(root, obj)
        open(path, "w").close()
        os.utime(path, (now - 200, now - 200))
    prog = os.path.join(root, "prog")
    open(prog, "w").close()
    os.utime(prog, (now - 100, now - 100))


def write_makefiles(root, objects):
    names = " \\\n  ".join(objects)
    link = "prog: " + names + "\n\t$(LINK.o) $^ -o $@\n"
    with open(os.path.join(root, "implicit.mk"), "w") as out:
        out.write(link)
    with open(os.path.join(root, "explicit.mk"), "w") as out:
        out.write(link)
        for obj in objects:
            out.write(f"{obj}: {obj[:-2]}.c\n\t$(COMPILE.c) $(OUTPUT_OPTION) $<\n")


def time_runs(program, root, makefile, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        result = subprocess.run([program, "-f", makefile], cwd=root, capture_output=True, text=True)
        times.append(time.perf_counter() - start)
        if result.returncode != 0 or "is up to date" not in result.stdout:
            sys.exit(f"{makefile}: unexpected result {result.returncode}\n{result.stdout}{result.stderr}")
    return min(times), statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--dirs", type=int, default=50)
    parser.add_argument("--files", type=int, default=100)
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    root = tempfile.mkdtemp(prefix="qormake-bench-")
    try:
        objects = make_tree(root, args.dirs, args.files)
        set_times(root, objects)
        write_makefiles(root, objects)
        explicit = time_runs(program, root, "explicit.mk", args.runs)
        implicit = time_runs(program, root, "implicit.mk", args.runs)
    finally:
        shutil.rmtree(root)
    print(f"objects: {len(objects)} in {args.dirs} directories, {args.runs} runs each")
    print(f"explicit rules: best {explicit[0]:.3f} s, median {explicit[1]:.3f} s")
    print(f"implicit rules: best {implicit[0]:.3f} s, median {implicit[1]:.3f} s")
    print(f"ratio implicit/explicit (median): {implicit[1] / explicit[1]:.2f} (limit 1.5)")


if __name__ == "__main__":
    main()
