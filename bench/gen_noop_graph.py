#!/usr/bin/env python3
"""Writes one build graph twice, as a makefile and as a build.ninja.

The graph: N objects out/dK/tI.o (K = I mod 100), each made from its own
source src/dK/tI.c and the two shared headers inc/a.h and inc/b.h, plus a
goal "all" over every object.  Every file is created and dated so that the
whole tree is up to date (sources and headers older than the objects), and a
.ninja_log is written so that ninja, too, has nothing to do.  Times are set
explicitly; nothing sleeps.

usage: gen_noop_graph.py DIR COUNT
"""
import os
import struct
import sys
import time

DIRS = 100
COMMAND = "touch {out}"


def murmur_hash_64a(data, seed=0xDECAFBADDECAFBAD):
    # The hash ninja records for a command line in its log (version 5).
    mask = (1 << 64) - 1
    m = 0xC6A4A7935BD1E995
    r = 47
    h = (seed ^ (len(data) * m)) & mask
    full = len(data) // 8 * 8
    for (k,) in struct.iter_unpack("<Q", data[:full]):
        k = (k * m) & mask
        k ^= k >> r
        k = (k * m) & mask
        h ^= k
        h = (h * m) & mask
    tail = data[full:]
    if tail:
        h ^= int.from_bytes(tail, "little")
        h = (h * m) & mask
    h ^= h >> r
    h = (h * m) & mask
    h ^= h >> r
    return h


def touch(path, when):
    with open(path, "wb"):
        pass
    os.utime(path, ns=(when, when))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    root, count = sys.argv[1], int(sys.argv[2])
    os.makedirs(os.path.join(root, "inc"), exist_ok=True)
    for k in range(DIRS):
        os.makedirs(os.path.join(root, "src", "d%d" % k), exist_ok=True)
        os.makedirs(os.path.join(root, "out", "d%d" % k), exist_ok=True)
    now = time.time_ns()
    old, new = now - 3600 * 10**9, now - 60 * 10**9
    headers = ["inc/a.h", "inc/b.h"]
    for h in headers:
        touch(os.path.join(root, h), old)

    objects = []
    make_lines = []
    ninja_lines = ["rule cc", "  command = touch $out", ""]
    log_lines = ["# ninja log v5"]
    for i in range(count):
        k = i % DIRS
        src = "src/d%d/t%d.c" % (k, i)
        obj = "out/d%d/t%d.o" % (k, i)
        touch(os.path.join(root, src), old)
        touch(os.path.join(root, obj), new)
        objects.append(obj)
        make_lines.append("%s: %s %s\n\ttouch $@" % (obj, src, " ".join(headers)))
        ninja_lines.append("build %s: cc %s | %s" % (obj, src, " ".join(headers)))
        command = COMMAND.format(out=obj)
        log_lines.append("0\t1\t%d\t%s\t%x" % (new, obj, murmur_hash_64a(command.encode())))

    with open(os.path.join(root, "Makefile"), "w") as out:
        out.write(".PHONY: all\nall: " + " ".join(objects) + "\n\n")
        out.write("\n".join(make_lines) + "\n")
    with open(os.path.join(root, "build.ninja"), "w") as out:
        out.write("\n".join(ninja_lines) + "\n")
        out.write("build all: phony " + " ".join(objects) + "\ndefault all\n")
    with open(os.path.join(root, ".ninja_log"), "w") as out:
        out.write("\n".join(log_lines) + "\n")


if __name__ == "__main__":
    main()
