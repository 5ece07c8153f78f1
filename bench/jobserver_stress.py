#!/usr/bin/env python3
"""Stress of the jobserver: many random recursive parallel builds.

Each round makes a random tree (a top makefile and 0-3 sub-directories run
through $(MAKE) -C, 2-10 targets each, recipes that sleep a little and pass
or fail at random), runs qormake on it with a random -jN (2-8), random -k and
a random -O mode, and checks afterwards that
  - the run ended (no hang) with status 0 or 2,
  - no "INTERNAL" jobserver message was printed (the creator's token count
    came back whole, nobody exited holding tokens),
  - the creator's FIFO is gone from /tmp/qormake-<uid>,
  - no process of the run is left (every child carries a marker variable),
  - the run's TMPDIR holds nothing (collected output, lock files).

  python3 bench/jobserver_stress.py --program build/default/qormake [--rounds N] [--seed S]
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time


def write_tree(root, rng):
    subdirs = [f"d{i}" for i in range(rng.randint(0, 3))]
    def recipe_lines(names):
        lines = []
        for name in names:
            delay = rng.choice(["0", "0.01", "0.02", "0.05"])
            status = 1 if rng.random() < 0.03 else 0
            lines.append(f"{name}:\n\t@echo {name} start; sleep {delay}; echo {name} end >&2; exit {status}\n")
        return lines
    for sub in subdirs:
        os.makedirs(os.path.join(root, sub))
        names = [f"t{i}" for i in range(rng.randint(2, 10))]
        with open(os.path.join(root, sub, "Makefile"), "w") as out:
            out.write("all: " + " ".join(names) + "\n" + "".join(recipe_lines(names)))
    names = [f"t{i}" for i in range(rng.randint(2, 10))]
    with open(os.path.join(root, "Makefile"), "w") as out:
        out.write("all: " + " ".join(subdirs + names) + "\n")
        for sub in subdirs:
            out.write(f"{sub}:\n\t@$(MAKE) -C {sub}\n")
        out.write(".PHONY: " + " ".join(subdirs) + "\n" if subdirs else "")
        out.write("".join(recipe_lines(names)))


def processes_with_marker(marker):
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/environ", "rb") as env:
                if marker in env.read():
                    found.append(int(pid))
        except OSError:
            pass
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--rounds", type=int, default=200)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    rng = random.Random(args.seed)
    private = f"/tmp/qormake-{os.geteuid()}"
    failures = 0
    statuses = {0: 0, 2: 0}
    start = time.time()
    for round_no in range(args.rounds):
        work = tempfile.mkdtemp(prefix="qormake-stress-")
        tmpdir = os.path.join(work, "tmp")
        tree = os.path.join(work, "tree")
        os.makedirs(tmpdir)
        os.makedirs(tree)
        write_tree(tree, rng)
        marker = f"QORMAKE_STRESS_MARK={os.getpid()}_{round_no}"
        env = {"PATH": os.environ["PATH"], "LC_ALL": "C", "TMPDIR": tmpdir,
               marker.split("=")[0]: marker.split("=")[1]}
        argv = [program, f"-j{rng.randint(2, 8)}"]
        if rng.random() < 0.5:
            argv.append("-k")
        argv.append(rng.choice(["-Onone", "-Oline", "-Otarget", "-Orecurse"]))
        problems = []
        proc = subprocess.Popen(argv, cwd=tree, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            out, err = proc.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            proc.kill()
            out, err = proc.communicate()
            problems.append("hung")
        if proc.returncode not in (0, 2):
            problems.append(f"status {proc.returncode}")
        else:
            statuses[proc.returncode] += 1
        if b"INTERNAL" in err:
            problems.append("token message: " + err.decode(errors="replace").strip())
        if os.path.exists(os.path.join(private, f"qormake_semaphore_{proc.pid}")):
            problems.append("FIFO left behind")
        left = processes_with_marker(marker.encode())
        if left:
            problems.append(f"processes left: {left}")
        if os.listdir(tmpdir):
            problems.append(f"files left in TMPDIR: {os.listdir(tmpdir)}")
        if problems:
            failures += 1
            print(f"round {round_no}: {' '.join(argv[1:])}: " + "; ".join(problems))
        shutil.rmtree(work)
    elapsed = time.time() - start
    print(f"{args.rounds} rounds (seed {args.seed}) in {elapsed:.1f} s: {failures} with problems; "
          f"{statuses[0]} succeeded, {statuses[2]} failed as their recipes asked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
