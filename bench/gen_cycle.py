#!/usr/bin/env python3
"""Writes a makefile whose targets form one long dependency cycle.

f0 depends on f1, f1 on f2, ... and the last one on f0 again.  No file exists
and no target has a recipe, so every target goes through implicit search with
the built-in rules on (each search finds nothing), and the walk reports the
circular dependency it drops.  Its time should grow linearly with COUNT.

usage: gen_cycle.py DIR COUNT
then:  (cd DIR && time qormake -s)
"""
import os
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: gen_cycle.py DIR COUNT")
    directory, count = sys.argv[1], int(sys.argv[2])
    os.makedirs(directory, exist_ok=True)
    lines = ["f%d: f%d\n" % (i, (i + 1) % count) for i in range(count)]
    with open(os.path.join(directory, "Makefile"), "w") as makefile:
        makefile.writelines(lines)


if __name__ == "__main__":
    main()
