#!/usr/bin/env python3
"""Drives bash's completion of qormake the way a TAB press does.

A real bash loads bash-completion, lets its on-demand loader find the
qormake completion in a data directory (as it would under /usr/share), and
runs the completion function for a command line; the offered words are
compared with what a small makefile tree should give: the targets of the
makefile and of the makefile it includes (double-colon targets too),
without pattern rules, special targets, or files that are only
prerequisites or only carry target-specific variables; files after -f;
directories after -C.  Skipped (status 77) when bash or bash-completion is missing.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"

# What a TAB press does: the default completion (complete -D) loads the
# command's completion on demand, then bash calls the function registered
# for it with the command, the word being completed and the word before it.
DRIVER = r'''
source "$BASH_COMPLETION_SCRIPT" || exit 3
_completion_loader qormake
spec=$(complete -p qormake 2>/dev/null) || { echo "no completion for qormake" >&2; exit 4; }
[[ $spec =~ -F[[:space:]]+([^[:space:]]+) ]] || { echo "unexpected: $spec" >&2; exit 5; }
COMP_WORDS=("$@")
COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
COMP_LINE="${COMP_WORDS[*]}"
COMP_POINT=${#COMP_LINE}
COMP_TYPE=9
COMP_KEY=9
COMPREPLY=()
"${BASH_REMATCH[1]}" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
printf '%s\n' "${COMPREPLY[@]}"
'''

FILES = {
    "Makefile": "all: prog\n"
                "prog: main.o util.o\n\tcc -o $@ $^\n"
                "%.o: %.c\n\tcc -c $<\n"
                "include rules.mk\n"
                ".PHONY: clean check\n"
                "clean:\n\trm -f prog *.o\n",
    "rules.mk": "install: prog\n\tcp prog $(DESTDIR)/bin\n"
                "check: ; @echo checked\n"
                "lib%.a: %.o\n\tar rc $@ $<\n"
                "dist:: ; @echo one\n"
                "dist:: ; @echo two\n"
                "util.o: CFLAGS += -DUTIL\n",
    "other.mk": "from-other: ; @:\n",
    "main.c": "",
    "util.c": "",
    "src/Makefile": "inner: ; @:\n",
    "build/.keep": "",
}

CASES = [
    (["qormake", ""], {"all", "prog", "clean", "install", "check", "dist"}),
    (["qormake", "c"], {"clean", "check"}),
    (["qormake", "-f", "other.mk", ""], {"from-other"}),
    (["qormake", "-f", ""], {"Makefile", "rules.mk", "other.mk", "main.c", "util.c", "src", "build"}),
    (["qormake", "-C", ""], {"src", "build"}),
    (["qormake", "-C", "src", ""], {"inner"}),
]


def make_tree(root):
    for name, text in FILES.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as stream:
            stream.write(text)


def offered(bash, program_dir, data_dir, tree, words):
    env = {
        "PATH": program_dir + os.pathsep + "/usr/bin:/bin",
        "HOME": tree,
        "LC_ALL": "C",
        "XDG_DATA_DIRS": data_dir,
        # No completions of the user's own in the way.
        "BASH_COMPLETION_USER_DIR": os.path.join(tree, "no-user-completions"),
        "BASH_COMPLETION_SCRIPT": BASH_COMPLETION,
    }
    result = subprocess.run([bash, "--norc", "--noprofile", "-c", DRIVER, "driver"] + words,
                            cwd=tree, env=env, capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise RuntimeError(f"bash failed with status {result.returncode}: {result.stderr.strip()}")
    return set(line for line in result.stdout.splitlines() if line)


def check(program, data_dir):
    """Runs every case; returns the count of failures, or None when skipped."""
    bash = shutil.which("bash")
    if bash is None or not os.path.exists(BASH_COMPLETION):
        print(f"bash or {BASH_COMPLETION} is missing (install bash-completion): completion not checked")
        return None
    if os.path.basename(program) != "qormake":
        raise SystemExit(f"{program}: the program must be named qormake to be completed as qormake")
    program_dir = os.path.dirname(os.path.abspath(program))
    failures = 0
    with tempfile.TemporaryDirectory(prefix="qormake-completion-") as tree:
        make_tree(tree)
        for words, want in CASES:
            shown = " ".join(w if w else "''" for w in words)
            try:
                got = offered(bash, program_dir, data_dir, tree, words)
            except RuntimeError as error:
                failures += 1
                print(f"FAIL {shown}: {error}")
                continue
            if got != want:
                failures += 1
                print(f"FAIL {shown}: offered {sorted(got)}, expected {sorted(want)}")
            else:
                print(f"ok   {shown}: {' '.join(sorted(got))}")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True, help="the qormake to complete for")
    source = parser.add_mutually_exclusive_group(required=True)
    source.add_argument("--script", help="the completion script, as in the source tree")
    source.add_argument("--data-dir", help="a data directory holding bash-completion/completions/qormake")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="qormake-share-") as share:
        data_dir = args.data_dir
        if args.script:
            completions = os.path.join(share, "bash-completion", "completions")
            os.makedirs(completions)
            shutil.copyfile(args.script, os.path.join(completions, "qormake"))
            data_dir = share
        failures = check(args.program, data_dir)
    if failures is None:
        return SKIP
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
