#!/usr/bin/env python3
"""Checks the manual page against the program's own option texts.

Without --render: every letter and long name of the switch table (and its
aliases) and every description of the --help text appear in the page, so the
page cannot drift from the options.  With --render: groff formats the page
without a single warning (skipped, status 77, when groff is not installed).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

SKIP = 77


def read(path):
    with open(path, encoding="utf-8") as stream:
        return stream.read()


def switch_names(table_source):
    """Letters and long names of the switch table and the alias table."""
    letters, longs = [], []
    for code, name in re.findall(r"\{\s*('.'|\d+),\s*kind_\w+,[^{}]*?,\s*(\"[\w-]+\"|nullptr)\s*\}",
                                 table_source):
        if code.startswith("'"):
            letters.append(code[1])
        if name != "nullptr":
            longs.append(name.strip('"'))
    longs += re.findall(r"\{\"([\w-]+)\",\s*arg_\w+,", table_source)
    return letters, longs


def help_entries(usage_source):
    """(option forms, description) of each --help line after "Options:"."""
    body = usage_source[usage_source.index("help_lines[]"):]
    body = body[:body.index("};")]
    entries = []
    # An entry is one or two adjacent C string literals followed by a comma.
    for group in re.findall(r"((?:\s*\"(?:[^\"\\]|\\.)*\")+)\s*,", body):
        text = "".join(re.findall(r"\"((?:[^\"\\]|\\.)*)\"", group))
        text = text.replace("\\n", "\n")
        if not text.startswith("  "):
            continue  # the "Options:" heading
        match = re.match(r"  (.*?)(?:\s{2,}|\n\s+)(\S.*?)\n$", text, re.S)
        if match is None:
            raise SystemExit(f"cannot split help line {text!r}")
        entries.append((match.group(1), match.group(2)))
    return entries


def macro_arguments(text):
    """Arguments of a macro line: blank-separated, double quotes group."""
    return [quoted if quoted or not plain else plain
            for quoted, plain in re.findall(r'"((?:[^"]|"")*)"|(\S+)', text)]


def page_text(roff):
    """The page's words as a reader sees them: macros, fonts and escapes gone."""
    lines = []
    for line in roff.splitlines():
        if line.startswith(".\\\""):
            continue
        if line.startswith("."):
            name, _, rest = line.partition(" ")
            arguments = macro_arguments(rest)
            # Alternating-font macros join their arguments without a space.
            joiner = "" if name in (".BR", ".RB", ".IR", ".RI", ".BI", ".IB") else " "
            line = joiner.join(arguments)
        lines.append(line)
    text = " ".join(lines)
    text = re.sub(r"\\f[BIRP]", "", text)
    text = text.replace("\\-", "-").replace("\\(aq", "'").replace("\\(dq", '"')
    text = text.replace("\\&", "").replace("\\e", "\\")
    return re.sub(r"\s+", " ", text)


def check_options(page, table, usage):
    text = page_text(read(page))
    squeezed = text.replace(" ", "")
    letters, longs = switch_names(read(table))
    errors = []
    if len(letters) < 20 or len(longs) < 30:
        errors.append(f"switch table not understood: {len(letters)} letters, {len(longs)} long names")
    for letter in letters:
        if not re.search(r"(?<![\w-])-" + re.escape(letter) + r"(?![A-Za-z-])", text):
            errors.append(f"option -{letter} is not in the page")
    for name in longs:
        if not re.search(r"(?<![\w-])--" + re.escape(name) + r"(?![\w-])", text):
            errors.append(f"option --{name} is not in the page")
    entries = help_entries(read(usage))
    if len(entries) < 30:
        errors.append(f"--help text not understood: {len(entries)} entries")
    for forms, description in entries:
        # The page writes each entry's forms as --help does (fonts aside).
        if forms.replace(" ", "") not in squeezed:
            errors.append(f"--help forms {forms!r} are not in the page")
        if description not in text:
            errors.append(f"--help description {description!r} is not in the page")
    for error in errors:
        print(f"{page}: {error}")
    if not errors:
        print(f"{page}: {len(letters)} letters, {len(longs)} long names and "
              f"{len(entries)} --help entries found")
    return 1 if errors else 0


def check_render(page):
    groff = shutil.which("groff")
    if groff is None:
        print("groff is not installed: rendering of the manual page not checked (install groff-base)")
        return SKIP
    env = dict(os.environ, LC_ALL="C.UTF-8")
    result = subprocess.run([groff, "-ww", "-man", "-z", page], capture_output=True, text=True, env=env)
    # A line longer than the page (-Tutf8 at 80 columns) is warned about by
    # groff only when it formats output; format once more to catch it.
    output = subprocess.run([groff, "-ww", "-man", "-Tutf8", "-rLL=80n", page],
                            capture_output=True, text=True, env=env)
    problems = (result.stderr + output.stderr).strip()
    if result.returncode != 0 or output.returncode != 0 or problems:
        print(f"{page}: groff warnings or errors:\n{problems}")
        return 1
    print(f"{page}: groff renders it without warnings")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--switch-table")
    parser.add_argument("--usage")
    parser.add_argument("--render", action="store_true")
    args = parser.parse_args()
    if args.render:
        return check_render(args.page)
    if not args.switch_table or not args.usage:
        parser.error("--switch-table and --usage are needed without --render")
    return check_options(args.page, args.switch_table, args.usage)


if __name__ == "__main__":
    sys.exit(main())
