#!/usr/bin/env python3
"""Runs that are ended by signals leave nothing behind.

A top makefile runs `$(MAKE) -s -C sub` under -j4; every recipe of sub/
writes its target, sleeps, then writes it again, with .DELETE_ON_ERROR.
Each run is ended by one of the ways a CI system or a user ends a build
(timeout(1), which signals the program and then its whole group; a second
signal 10 ms after the first; a hang-up), and then nothing may be left:
no FIFO of the run's jobserver in the private directory, no process of the
run's group, no target that holds only its first line, no token message.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TOP = "all: ; @$(MAKE) -s -C sub\n"
SUB = """.DELETE_ON_ERROR:
N := $(shell seq 1 40)
all: name $(addprefix t,$(N))
.PHONY: name
name: ; @echo '$(MAKEFLAGS)' | grep -o 'qormake_semaphore_[0-9]*' | head -n 1 > ../name
t%: ; @echo partial > $@; sleep 0.5; echo done > $@
"""
# How long the processes of an ended run may take to go (each got its
# signal already); a run left behind keeps sleeping far longer than this.
SETTLE_SECONDS = 4.0


def group_members(group):
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        # fields: state, ppid, pgrp, ...; a zombie is already gone for us.
        if int(fields[2]) == group and fields[0] != "Z":
            members.append(int(entry))
    return members


def wait_for_group(group):
    deadline = time.monotonic() + SETTLE_SECONDS
    while True:
        members = group_members(group)
        if not members or time.monotonic() > deadline:
            return members
        time.sleep(0.05)


def with_timeout(program, env, cwd):
    """timeout(1) signals its child, then its own process group."""
    proc = subprocess.Popen(["timeout", "-s", "TERM", "1", program, "-j4"], cwd=cwd, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True)
    _, err = proc.communicate()
    return proc.pid, proc.returncode, 124, err


def signalled(first, second, whole_group):
    def run(program, env, cwd):
        proc = subprocess.Popen([program, "-j4"], cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, start_new_session=True)
        time.sleep(1.0)
        send = (lambda sig: os.killpg(proc.pid, sig)) if whole_group else (lambda sig: proc.send_signal(sig))
        send(first)
        if second is not None:
            time.sleep(0.01)
            try:
                send(second)
            except ProcessLookupError:
                pass
        _, err = proc.communicate()
        want = 130 if first in (signal.SIGINT, signal.SIGTERM) else -first
        return proc.pid, proc.returncode, want, err
    return run


WAYS = {
    "timeout": with_timeout,
    "term-twice-to-group": signalled(signal.SIGTERM, signal.SIGTERM, True),
    "int-twice-to-group": signalled(signal.SIGINT, signal.SIGINT, True),
    "term-twice-to-program": signalled(signal.SIGTERM, signal.SIGTERM, False),
    "hangup-to-group": signalled(signal.SIGHUP, None, True),
}


def one_run(program, way, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "sub"))
    os.makedirs(os.path.join(work, "tmp"))
    with open(os.path.join(work, "Makefile"), "w") as f:
        f.write(TOP)
    with open(os.path.join(work, "sub", "Makefile"), "w") as f:
        f.write(SUB)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": work, "LC_ALL": "C",
           "TMPDIR": os.path.join(work, "tmp")}
    group, status, want, err = WAYS[way](program, env, work)
    problems = []
    left = wait_for_group(group)
    if left:
        problems.append(f"processes left in the run's group: {left}")
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
    if status != want:
        problems.append(f"status {status}, expected {want}")
    name_file = os.path.join(work, "name")
    if os.path.exists(name_file):
        name = open(name_file).read().strip()
        fifo = f"/tmp/qormake-{os.geteuid()}/{name}"
        if name and os.path.exists(fifo):
            problems.append(f"FIFO left: {fifo}")
    for target in sorted(os.listdir(os.path.join(work, "sub"))):
        path = os.path.join(work, "sub", target)
        if target.startswith("t") and open(path).read() == "partial\n":
            problems.append(f"half-made target left: sub/{target}")
    if b"INTERNAL" in err:
        problems.append("token message: " + err.decode(errors="replace").strip())
    if os.listdir(os.path.join(work, "tmp")):
        problems.append(f"temporary files left: {os.listdir(os.path.join(work, 'tmp'))}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--runs", type=int, default=4, help="runs of each way (default 4)")
    parser.add_argument("--way", action="append", choices=sorted(WAYS), help="only these ways")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    if shutil.which("timeout") is None or not os.path.isdir("/proc"):
        print("needs timeout(1) and /proc to find the run's processes")
        return 77
    failures = 0
    base = tempfile.mkdtemp(prefix="qormake-stress-")
    try:
        for way in args.way or list(WAYS):
            failed_runs = 0
            for index in range(args.runs):
                problems = one_run(program, way, os.path.join(base, "work"))
                if problems:
                    failed_runs += 1
                    print(f"{way} run {index + 1}:\n  " + "\n  ".join(problems))
            print(f"{way}: {args.runs - failed_runs} of {args.runs} runs clean")
            failures += failed_runs
    finally:
        shutil.rmtree(base, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
