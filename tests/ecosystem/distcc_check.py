#!/usr/bin/env python3
"""Builds a copy of examples/project with -j8, its compiles sent through distcc
to a distccd of its own that listens on 127.0.0.1 only, on a free port.

Passes when the build succeeds, the program runs, and distccd's log shows
each of the three sources compiled there (distcc may not fall back to a local
compile).  The daemon is stopped whatever happens.  Skipped (status 77) when
distcc or distccd is not installed.
"""
import argparse
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
SOURCES = ("greet.c", "version.c", "main.c")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_until_listening(daemon, port, log):
    """Waits for the daemon to accept connections (it may take its time on
    a busy machine); fails when it exits first or never listens."""
    for _ in range(600):
        if daemon.poll() is not None:
            raise SystemExit(f"distccd ended with status {daemon.returncode}:\n{read(log)}")
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.1)
    raise SystemExit(f"distccd never listened on 127.0.0.1:{port}:\n{read(log)}")


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as stream:
            return stream.read()
    except OSError:
        return ""


def stop(daemon):
    """Ends the daemon and the workers it forked (its own process group)."""
    if daemon.poll() is None:
        try:
            os.killpg(daemon.pid, signal.SIGTERM)
            daemon.wait(timeout=30)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            pass
    try:
        os.killpg(daemon.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    daemon.wait()


def build(program, project, work, port):
    tree = os.path.join(work, "project")
    shutil.copytree(project, tree)
    # A tool that starts a make by itself finds this program, never another.
    guard = os.path.join(work, "guard")
    os.mkdir(guard)
    os.symlink(program, os.path.join(guard, "make"))
    state = os.path.join(work, "distcc-state")
    os.mkdir(state)
    env = {
        "PATH": guard + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": work,
        "LC_ALL": "C",
        "MAKE": program,
        "DISTCC_HOSTS": f"127.0.0.1:{port}/8",
        "DISTCC_DIR": state,
        "DISTCC_FALLBACK": "0",
        "DISTCC_SKIP_LOCAL_RETRY": "1",
    }
    result = subprocess.run([program, "-C", tree, "-j8", "CC=distcc gcc"], env=env, cwd=work,
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        raise SystemExit(f"the build failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    greet = subprocess.run([os.path.join(tree, "app", "greet"), "distcc"], capture_output=True, text=True,
                           timeout=60)
    if greet.stdout != "Hello, distcc!\nversion 1.2.0\n":
        raise SystemExit(f"the program printed {greet.stdout!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--project", required=True)
    args = parser.parse_args()
    for tool in ("distcc", "distccd", "gcc"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed (Debian package distcc)")
            return SKIP
    program = os.path.abspath(args.program)
    work = tempfile.mkdtemp(prefix="qormake-distcc-")
    try:
        # distccd started by root works as the user distccd: it must be able
        # to reach and write its log.
        os.chmod(work, 0o755)
        log = os.path.join(work, "distccd.log")
        open(log, "w").close()
        os.chmod(log, 0o666)
        port = free_port()
        daemon = subprocess.Popen(
            ["distccd", "--no-detach", "--daemon", "--listen", "127.0.0.1", "--port", str(port),
             "--allow", "127.0.0.1", "--jobs", "8", "--log-file", log, "--log-level", "info"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT,
            start_new_session=True)
        try:
            wait_until_listening(daemon, port, log)
            build(program, args.project, work, port)
        finally:
            stop(daemon)
        text = read(log)
        missing = [source for source in SOURCES
                   if not any("COMPILE_OK" in line and source in line for line in text.splitlines())]
        if missing:
            raise SystemExit(f"distccd compiled none of {missing}; its log:\n{text}")
        print("distccd compiled " + " ".join(SOURCES))
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
