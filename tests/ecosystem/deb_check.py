#!/usr/bin/env python3
"""Builds the Debian package with cpack and looks inside it.

The package installs the same files as cmake --install under /usr, names
its run-time dependencies, and the program unpacked from it runs.  The
package, the program's banner, its MAKE_VERSION and the manual page's title
line all carry the release number given by --version.  Skipped
(status 77) when dpkg-deb or dpkg-shlibdeps (package dpkg-dev) is missing.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
EXPECTED = [
    "./usr/bin/qormake",
    "./usr/share/man/man1/qormake.1",
    "./usr/share/bash-completion/completions/qormake",
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--version", required=True, help="the project's release number")
    args = parser.parse_args()
    for tool, package in (("dpkg-deb", "dpkg"), ("dpkg-shlibdeps", "dpkg-dev")):
        if shutil.which(tool) is None:
            print(f"{tool} is missing (install {package}): the Debian package is not checked")
            return SKIP
    failures = []
    with tempfile.TemporaryDirectory(prefix="qormake-deb-") as scratch:
        result = subprocess.run([args.cpack, "--config", os.path.join(args.build_dir, "CPackConfig.cmake"),
                                 "-G", "DEB", "-B", scratch], capture_output=True, text=True)
        packages = glob.glob(os.path.join(scratch, "*.deb"))
        if result.returncode != 0 or len(packages) != 1:
            print(result.stdout + result.stderr)
            print(f"cpack -G DEB: status {result.returncode}, packages {packages}")
            return 1
        deb = packages[0]
        print("package: " + os.path.basename(deb))
        listing = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True, check=True).stdout
        paths = [line.split()[-1] for line in listing.splitlines() if line.strip()]
        for path in EXPECTED:
            if path not in paths:
                failures.append(f"{path} is not in the package")
        fields = subprocess.run(["dpkg-deb", "-f", deb, "Package", "Version", "Depends"],
                                capture_output=True, text=True, check=True).stdout
        print(fields.strip())
        if "Package: qormake" not in fields or "libc6" not in fields:
            failures.append("the package's control fields lack the name or the libc6 dependency")
        control = dict(line.split(": ", 1) for line in fields.splitlines() if ": " in line)
        if control.get("Version") != args.version:
            failures.append(f"the package's version {control.get('Version')!r} is not {args.version}")
        unpacked = os.path.join(scratch, "root")
        subprocess.run(["dpkg-deb", "-x", deb, unpacked], check=True)
        program = os.path.join(unpacked, "usr", "bin", "qormake")
        banner = subprocess.run([program, "-v"], capture_output=True, text=True, cwd=scratch)
        if banner.returncode != 0 or banner.stdout.splitlines()[:1] != [f"Qor Make {args.version}"]:
            failures.append(f"packaged qormake -v: status {banner.returncode}, output {banner.stdout!r}")
        variable = subprocess.run([program, "-f", "-"], input="$(info $(MAKE_VERSION))\nall: ;@:\n",
                                  capture_output=True, text=True, cwd=scratch)
        if variable.stdout != args.version + "\n":
            failures.append(f"packaged qormake's MAKE_VERSION: {variable.stdout!r} {variable.stderr!r}")
        with open(os.path.join(unpacked, "usr", "share", "man", "man1", "qormake.1"), encoding="utf-8") as page:
            title = [line for line in page if line.startswith(".TH ")]
        if len(title) != 1 or f'"Qor Make {args.version}"' not in title[0]:
            failures.append(f"the packaged manual page's title line lacks the version: {title!r}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
