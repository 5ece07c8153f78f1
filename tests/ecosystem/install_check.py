#!/usr/bin/env python3
"""Installs the build into a scratch prefix and uses what was installed.

cmake --install puts the program, the manual page and the bash completion
and the extension header in their usual places;
the installed program runs, the installed page renders (when groff is
there) and the installed completion completes targets (when
bash-completion is there).
"""
import argparse
import os
import subprocess
import sys
import tempfile

# The sibling checks are imported; leave no byte-code behind in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import completion_check  # noqa: E402
import man_page_check  # noqa: E402

EXPECTED = [
    "bin/qormake",
    "share/man/man1/qormake.1",
    "share/bash-completion/completions/qormake",
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory(prefix="qormake-install-") as prefix:
        result = subprocess.run([args.cmake, "--install", args.build_dir, "--prefix", prefix],
                                capture_output=True, text=True)
        if result.returncode != 0:
            print(result.stdout + result.stderr)
            print(f"cmake --install failed with status {result.returncode}")
            return 1
        expected = list(EXPECTED)
        header_dir = os.path.join(args.source_dir, "include", "qormake")
        if os.path.isdir(header_dir):
            expected += [os.path.join("include", "qormake", name) for name in sorted(os.listdir(header_dir))]
        for name in expected:
            if not os.path.isfile(os.path.join(prefix, name)):
                failures.append(f"{name} was not installed")
        installed = []
        for root, _, files in os.walk(prefix):
            installed += [os.path.relpath(os.path.join(root, f), prefix) for f in files]
        print("installed: " + " ".join(sorted(installed)))
        if failures:
            print("\n".join(failures))
            return 1

        program = os.path.join(prefix, "bin", "qormake")
        version = subprocess.run([program, "-v"], capture_output=True, text=True, cwd=prefix)
        if version.returncode != 0 or not version.stdout.startswith("Qor Make "):
            failures.append(f"installed qormake -v: status {version.returncode}, output {version.stdout!r}")
        else:
            print("installed qormake -v: " + version.stdout.splitlines()[0])

        page = os.path.join(prefix, "share", "man", "man1", "qormake.1")
        if man_page_check.check_render(page) == 1:
            failures.append("the installed manual page does not render cleanly")

        completion_failures = completion_check.check(program, os.path.join(prefix, "share"))
        if completion_failures:
            failures.append("the installed completion does not complete as expected")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
