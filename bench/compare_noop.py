#!/usr/bin/env python3
"""No-op update of an up-to-date graph: qormake against ninja, side by side.

qormake runs as users run it, with the built-in rules and variables on, so
every source and header without a rule of its own goes through implicit
search.  For each target count it generates the graph (gen_noop_graph.py) in a scratch
directory, checks that both tools have nothing to do, then runs them in
alternation and prints the median wall time of each, the ratio
qormake/ninja, the peak resident set (from /usr/bin/time -f %M when present)
and, with more than one count, the time ratio of the largest count to the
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


def run_once(argv, cwd):
    """Wall seconds and peak RSS in kB (None without /usr/bin/time)."""
    rss_file = None
    if os.access(TIME, os.X_OK):
        fd, rss_file = tempfile.mkstemp()
        os.close(fd)
        argv = [TIME, "-f", "%M", "-o", rss_file] + argv
    start = time.perf_counter()
    done = subprocess.run(argv, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("%s failed (%d):\n%s" % (argv, done.returncode, done.stderr.decode()))
    rss = None
    if rss_file:
        with open(rss_file) as f:
            rss = int(f.read().split()[-1])
        os.unlink(rss_file)
    return elapsed, rss, done.stdout.decode()


def measure(program, ninja, count, runs, workdir):
    root = os.path.join(workdir, "noop%d" % count)
    if not os.path.exists(os.path.join(root, "Makefile")):
        subprocess.run([sys.executable, os.path.join(HERE, "gen_noop_graph.py"), root, str(count)], check=True)
    tools = {"qormake": [program], "ninja": [ninja]}
    for name, argv in tools.items():
        _, _, out = run_once(argv, root)  # warm the caches; check nothing runs
        if ("Nothing to be done" if name == "qormake" else "no work to do") not in out:
            sys.exit("%s has work to do in %s:\n%s" % (name, root, out[:500]))
    times = {name: [] for name in tools}
    rss = {name: 0 for name in tools}
    for _ in range(runs):
        for name, argv in tools.items():
            elapsed, peak, _ = run_once(argv, root)
            times[name].append(elapsed)
            rss[name] = max(rss[name], peak or 0)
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
