#!/usr/bin/env python3
"""Writes a build made of COUNT small included makefiles, each finding its own
directory from the last word of MAKEFILE_LIST several times inside $(eval),
as large template-driven build systems do.

Usage: python3 bench/gen_included_dirs.py DIR COUNT

DIR/Makefile includes pkg/pN/pN.mk for N = 1..COUNT; each of those holds

    pN_dir = $(dir $(lastword $(MAKEFILE_LIST)))
    $(foreach k,1 2 3 4 5 6 7 8 9 10,$(eval pN_$(k) := $(pN_dir)))

and the default goal does nothing, so a run (with -r) only reads.  The
goal `check` prints the directory the last makefile found for itself.
"""
import os
import sys


def main():
    if len(sys.argv) != 3 or not sys.argv[2].isdigit():
        sys.exit(__doc__)
    root, count = sys.argv[1], int(sys.argv[2])
    includes = []
    for n in range(1, count + 1):
        folder = os.path.join(root, "pkg", f"p{n}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"p{n}.mk"), "w") as out:
            out.write(f"p{n}_dir = $(dir $(lastword $(MAKEFILE_LIST)))\n"
                      f"$(foreach k,1 2 3 4 5 6 7 8 9 10,$(eval p{n}_$(k) := $(p{n}_dir)))\n")
        includes.append(f"include pkg/p{n}/p{n}.mk\n")
    with open(os.path.join(root, "Makefile"), "w") as out:
        out.write("all:\n\t@:\n")
        out.writelines(includes)
        out.write(f"check:\n\t@echo $(p{count}_10) $(words $(MAKEFILE_LIST))\n")


if __name__ == "__main__":
    main()
