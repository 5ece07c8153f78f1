#!/usr/bin/env python3
"""No-op update of an up-to-date graph: qormake against ninja, side by side.

qormake runs as users run it, with the built-in rules and variables on, so
every source and header without a rule of its own goes through implicit
search.  For each target count it generates the graph (gen_noop_graph.py) in a scratch
directory, checks that both tools have nothing to do, then runs them in
alternation and prints the median wall time of each, the ratio
qormake/ninja, the peak resident set (one more run under /usr/bin/time -f %M,
when present) and, with more than one count, the time ratio of the largest count to the
smallest (linearity).

usage: compare_noop.py --program build/default/qormake [--ninja /usr/bin/ninja]
                       [--counts 1000,10000,50000] [--runs 7] [--workdir DIR]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


TIME = "/usr/bin/time"


def run_checked(argv, cwd):
    """The output of one run, which must succeed (warms the caches too)."""
    done = subprocess.run(argv, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        sys.exit("%s failed (%d):\n%s" % (argv, done.returncode, done.stderr.decode()))
    return done.stdout.decode()


def peak_rss(argv, cwd):
    """Peak resident set in kB of one run, 0 without /usr/bin/time."""
    if not os.access(TIME, os.X_OK):
        return 0
    fd, rss_file = tempfile.mkstemp()
    os.close(fd)
    try:
        run_checked([TIME, "-f", "%M", "-o", rss_file] + argv, cwd)
        with open(rss_file) as f:
            return int(f.read().split()[-1])
    finally:
        os.unlink(rss_file)


def run_timed(argv, cwd):
    """Wall seconds of one run.  The tool is started directly (no timing
    wrapper, no pipes) and reaped at once, so the figure holds the tool's
    own start-up and work and little else."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)])
        _, status = os.waitpid(pid, 0)
        elapsed = time.perf_counter() - start
    finally:
        os.close(devnull)
    if status != 0:
        sys.exit("%s failed (status %d) in %s" % (argv, status, cwd))
    return elapsed


def measure(program, ninja, count, runs, workdir):
    root = os.path.join(workdir, "noop%d" % count)
    if not os.path.exists(os.path.join(root, "Makefile")):
        subprocess.run([sys.executable, os.path.join(HERE, "gen_noop_graph.py"), root, str(count)], check=True)
    tools = {"qormake": [program], "ninja": [os.path.abspath(ninja)]}
    for name, argv in tools.items():
        out = run_checked(argv, root)  # warm the caches; check nothing runs
        if ("Nothing to be done" if name == "qormake" else "no work to do") not in out:
            sys.exit("%s has work to do in %s:\n%s" % (name, root, out[:500]))
    times = {name: [] for name in tools}
    rss = {name: peak_rss(argv, root) for name, argv in tools.items()}
    here = os.getcwd()
    os.chdir(root)  # the tools start here: spawned children inherit it
    try:
        for _ in range(runs):
            for name, argv in tools.items():
                times[name].append(run_timed(argv, root))
    finally:
        os.chdir(here)
    return {name: (statistics.median(times[name]), rss[name]) for name in tools}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--ninja", default=shutil.which("ninja") or "/usr/bin/ninja")
    parser.add_argument("--counts", default="1000,10000,50000")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--workdir", default=os.path.join(tempfile.gettempdir(), "qormake-bench"))
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    counts = [int(c) for c in args.counts.split(",")]
    results = {}
    print("%8s %12s %12s %7s %14s %14s" % ("targets", "qormake ms", "ninja ms", "ratio", "qormake RSS kB",
                                           "ninja RSS kB"))
    for count in counts:
        r = measure(program, args.ninja, count, args.runs, args.workdir)
        results[count] = r
        (q, q_rss), (n, n_rss) = r["qormake"], r["ninja"]
        print("%8d %12.1f %12.1f %7.2f %14d %14d" % (count, q * 1000, n * 1000, q / n, q_rss, n_rss))
    if len(counts) > 1:
        low, high = min(counts), max(counts)
        for name in ("qormake", "ninja"):
            print("%s %d/%d time ratio: %.2f" % (name, high, low, results[high][name][0] / results[low][name][0]))


if __name__ == "__main__":
    main()
