#!/usr/bin/env python3
"""Recipe start-up cost of qormake against ninja, measured side by side.

Two workloads of N independent targets (default 10,000):
  shell:  the recipe ': > $@'   (a redirection: a shell has to run it)
  direct: the recipe 'touch $@' (no special character: qormake starts touch
          itself, without a shell; ninja always starts /bin/sh -c)
each built from scratch with -j1 and -j2.  Then start-up: one up-to-date
target, run many times.  Prints the wall-clock times and the qormake/ninja
ratios, and the processor time (user + system, children included), which a
busy machine disturbs less than the wall clock.

  python3 bench/recipes.py --program build/default/qormake [--targets N]
"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time


def write_workload(directory, count, command):
    os.makedirs(directory)
    names = [f"t{i}" for i in range(count)]
    with open(os.path.join(directory, "Makefile"), "w") as out:
        out.write("all: " + " ".join(names) + "\n")
        for name in names:
            out.write(f"{name}:\n\t{command}\n")
    ninja_command = command.replace("$@", "$out")
    with open(os.path.join(directory, "build.ninja"), "w") as out:
        out.write(f"rule r\n  command = {ninja_command}\n")
        for name in names:
            out.write(f"build {name}: r\n")
        out.write("build all: phony " + " ".join(names) + "\ndefault all\n")


def clean(directory):
    for entry in os.listdir(directory):
        if entry not in ("Makefile", "build.ninja"):
            os.remove(os.path.join(directory, entry))


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def timed(argv, directory):
    """Wall-clock seconds of one run."""
    return timed_with_cpu(argv, directory)[0]


def timed_with_cpu(argv, directory):
    """Wall-clock and processor seconds of one run."""
    cpu = children_cpu()
    start = time.perf_counter()
    subprocess.run(argv, cwd=directory, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start, children_cpu() - cpu


def build_times(program, directory, jobs, rounds):
    best = {"qormake": (float("inf"), float("inf")), "ninja": (float("inf"), float("inf"))}
    commands = {"qormake": [program, "-s", f"-j{jobs}"], "ninja": ["ninja", "--quiet", f"-j{jobs}"]}
    for _ in range(rounds):
        # Alternate the two so that both see the same machine load.
        for name, argv in commands.items():
            clean(directory)
            wall, cpu = timed_with_cpu(argv, directory)
            best[name] = (min(best[name][0], wall), min(best[name][1], cpu))
    return best


def startup_times(program, directory, runs):
    with open(os.path.join(directory, "Makefile"), "w") as out:
        out.write("t: ; @:\n")
    with open(os.path.join(directory, "build.ninja"), "w") as out:
        out.write("rule r\n  command = :\nbuild t: r\n")
    open(os.path.join(directory, "t"), "w").close()
    subprocess.run(["ninja", "--quiet"], cwd=directory, check=True, stdout=subprocess.DEVNULL)
    total = {"qormake": 0.0, "ninja": 0.0}
    for _ in range(runs):
        total["qormake"] += timed([program, "-s", "t"], directory)
        total["ninja"] += timed(["ninja", "--quiet"], directory)
    return {key: value / runs for key, value in total.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--targets", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--startup-runs", type=int, default=200)
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    if shutil.which("ninja") is None:
        sys.exit("recipes.py: ninja is not installed (Debian package ninja-build)")

    root = tempfile.mkdtemp(prefix="qormake-bench-")
    try:
        workloads = [("shell", ": > $@"), ("direct", "touch $@")]
        print(f"{args.targets} targets, best of {args.rounds}")
        print(f"{'workload':<8} {'jobs':>4} {'qormake s':>10} {'ninja s':>10} {'ratio':>7}"
              f" {'cpu qormake':>12} {'cpu ninja':>10} {'ratio':>7}")
        for label, command in workloads:
            directory = os.path.join(root, label)
            write_workload(directory, args.targets, command)
            for jobs in (1, 2):
                best = build_times(program, directory, jobs, args.rounds)
                (q_wall, q_cpu), (n_wall, n_cpu) = best["qormake"], best["ninja"]
                print(f"{label:<8} {jobs:>4} {q_wall:>10.2f} {n_wall:>10.2f} {q_wall / n_wall:>7.2f}"
                      f" {q_cpu:>12.2f} {n_cpu:>10.2f} {q_cpu / n_cpu:>7.2f}")
        directory = os.path.join(root, "startup")
        os.makedirs(directory)
        mean = startup_times(program, directory, args.startup_runs)
        ratio = mean["qormake"] / mean["ninja"]
        print(f"start-up (one up-to-date target, mean of {args.startup_runs}): "
              f"qormake {mean['qormake'] * 1000:.2f} ms, ninja {mean['ninja'] * 1000:.2f} ms, ratio {ratio:.2f}")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
