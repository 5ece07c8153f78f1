#!/usr/bin/env python3
"""Cost of a chain of nested sub-makes, and of start-up, against ninja and bmake.

The nested tree: LEVELS directories, each inside the one before it (./sub,
./sub/sub, ...).  Each level has 10 local targets tI made from sources sI by
'touch $@', all up to date (times set explicitly, and a .ninja_log written),
and a goal 'all' over them; every level but the last also runs the next one:
  Makefile:     .PHONY: all / all: t0 ... t9 / <TAB>cd sub && $(MAKE)
  build.ninja:  a rule 'cd sub && ninja' that 'all' is built with
So a run of the top level is LEVELS processes of the tool, each reading its
level, finding its ten targets up to date, and (but the last) starting a shell
for the next.  The start-up tree is one up-to-date target 't: s'.

qormake runs with its defaults (built-in rules on) and -j1, ninja with -j1,
bmake with its defaults (one job at a time); the start-up also runs
qormake -r, to show what the built-in rules cost.  The programs run in
alternation; the script prints the median of RUNS runs of each, in
milliseconds, and qormake's ratio to each peer:

  python3 bench/nested_submakes.py --program build/default/qormake [--levels 50] [--runs 21]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_noop_graph import murmur_hash_64a, touch  # noqa: E402

TARGETS = 10
TOUCH = "touch $out"


def write_level(directory, sources, last, old, new):
    """One level: 'sources' maps each target to its source."""
    os.makedirs(directory)
    names = " ".join(sources)
    with open(os.path.join(directory, "Makefile"), "w") as out:
        out.write(f".PHONY: all\nall: {names}\n")
        if not last:
            out.write("\tcd sub && $(MAKE)\n")
        for target, source in sources.items():
            out.write(f"{target}: {source}\n\ttouch $@\n")
    lines = ["rule cc", f"  command = {TOUCH}", "rule sub", "  command = cd sub && ninja -j1"]
    log = ["# ninja log v5"]
    for target, source in sources.items():
        lines.append(f"build {target}: cc {source}")
        command = TOUCH.replace("$out", target)
        log.append("0\t1\t%d\t%s\t%x" % (new, target, murmur_hash_64a(command.encode())))
        touch(os.path.join(directory, source), old)
        touch(os.path.join(directory, target), new)
    if last:
        lines.append(f"build all: phony {names}")
    else:
        # Never written, so always run: the next level decides for itself.
        lines += [f"build all: sub {names}", "  pool = console"]
    lines.append("default all")
    with open(os.path.join(directory, "build.ninja"), "w") as out:
        out.write("\n".join(lines) + "\n")
    with open(os.path.join(directory, ".ninja_log"), "w") as out:
        out.write("\n".join(log) + "\n")


def write_trees(root, levels):
    now = time.time_ns()
    old, new = now - 3600 * 10**9, now - 60 * 10**9
    sources = {f"t{i}": f"s{i}" for i in range(TARGETS)}
    nested = os.path.join(root, "nested")
    directory = nested
    for level in range(levels):
        write_level(directory, sources, level == levels - 1, old, new)
        directory = os.path.join(directory, "sub")
    startup = os.path.join(root, "startup")
    write_level(startup, {"t": "s"}, True, old, new)
    return nested, startup


def quiet_environment():
    """The caller's environment without anything a make passes to its children."""
    env = dict(os.environ)
    for name in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL", "MAKEFILES", "GNUMAKEFLAGS", "QORMAKEFLAGS", "MAKE",
                 "MAKEOBJDIR", "MAKEOBJDIRPREFIX", "MAKESYSPATH", ".MAKE.LEVEL.ENV"):
        env.pop(name, None)
    return env


def run_once(argv, directory, env):
    start = time.perf_counter()
    done = subprocess.run(argv, cwd=directory, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    elapsed = time.perf_counter() - start
    if done.returncode != 0 or b"touch t" in done.stdout:
        sys.exit(f"nested_submakes.py: {argv[0]} in {directory} did not find its tree up to date:\n"
                 + done.stdout.decode(errors="replace"))
    return elapsed


def medians(commands, directory, runs, env):
    """Runs every command 'runs' times, in alternation; median seconds of each."""
    times = {name: [] for name in commands}
    for name, argv in commands.items():
        run_once(argv, directory, env)  # warm the caches, check there is nothing to do
    for _ in range(runs):
        for name, argv in commands.items():
            times[name].append(run_once(argv, directory, env))
    return {name: statistics.median(values) for name, values in times.items()}


def report(title, result, peers):
    ms = {name: value * 1000 for name, value in result.items()}
    figures = ", ".join(f"{name} {value:.2f} ms" for name, value in ms.items())
    ratios = ", ".join(f"qormake/{peer} {ms['qormake'] / ms[peer]:.2f}" for peer in peers)
    print(f"{title}: {figures}; {ratios}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--levels", type=int, default=50)
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--startup-runs", type=int, default=201)
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    for tool, package in (("ninja", "ninja-build"), ("bmake", "bmake")):
        if shutil.which(tool) is None:
            sys.exit(f"nested_submakes.py: {tool} is not installed (Debian package {package})")

    env = quiet_environment()
    root = tempfile.mkdtemp(prefix="qormake-bench-")
    try:
        nested, startup = write_trees(root, args.levels)
        peers = {"ninja": ["ninja", "-j1"], "bmake": ["bmake"]}
        commands = {"qormake": [program, "-j1"], **peers}
        result = medians(commands, nested, args.runs, env)
        report(f"{args.levels} nested levels (median of {args.runs})", result, peers)
        commands = {"qormake": [program, "-j1"], "qormake -r": [program, "-r", "-j1"], **peers}
        result = medians(commands, startup, args.startup_runs, env)
        report(f"start-up, one up-to-date target (median of {args.startup_runs})", result, peers)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
