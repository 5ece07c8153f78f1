#!/usr/bin/env python3
"""Run one end-to-end case file against the real qormake.

The case format is described in README.md beside this file.  Exit status:
0 when every check passes, 1 when a check or a set-up step fails, 2 when the
case file or the command line is malformed.
"""

import argparse
import decimal
import difflib
import json
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

DEFAULT_TIMEOUT = 60.0
NOEOL = "noeol"
STREAMS = ("stdout", "stderr")
CHECK_MODES = ("exact", "unordered", "regex", "any")

# name: (takes a body, argument style, minimum and maximum argument count).
# "words" arguments are split like a shell would; "raw" is the rest of the line.
DIRECTIVES = {
    "file": (True, "words", 1, 1),
    "makefile": (True, "words", 0, 0),
    "dir": (False, "words", 1, None),
    "copy": (False, "words", 2, 2),
    "remove": (False, "words", 1, None),
    "mtime": (False, "words", 2, 2),
    "chmod": (False, "words", 2, 2),
    "symlink": (False, "words", 2, 2),
    "env": (False, "raw", 1, 1),
    "unsetenv": (False, "words", 1, None),
    "argv0": (False, "raw", 0, 1),
    "stdin": (True, "words", 0, 0),
    "run": (False, "words", 0, None),
    "status": (False, "words", 1, 1),
    "exists": (False, "words", 1, None),
    "absent": (False, "words", 1, None),
    "empty": (False, "words", 1, None),
    "content": (True, "words", 1, 1),
    "json": (True, "words", 1, 1),
    "pending": (False, "raw", 1, 1),
    "platform": (False, "raw", 1, 1),
}
for _stream in STREAMS:
    DIRECTIVES[_stream] = (True, "words", 0, 0)
    DIRECTIVES[_stream + "-unordered"] = (True, "words", 0, 0)
    DIRECTIVES[_stream + "-regex"] = (True, "words", 0, 0)
    DIRECTIVES[_stream + "-any"] = (False, "words", 0, 0)
    DIRECTIVES[_stream + "-contains"] = (True, "words", 0, 0)

SETUP = {"file", "makefile", "dir", "copy", "remove", "mtime", "chmod", "symlink",
         "env", "unsetenv", "argv0", "stdin", "pending", "platform"}
# Exit status of a case that waits for a feature still to be built, or that is
# for another platform; ctest reports it as skipped (SKIP_RETURN_CODE), never
# as passed.
SKIP_STATUS = 77
# The platforms a build may be for (--platform); a case may name one of them.
PLATFORMS = ("posix", "windows")
# Lines the Wine loader itself writes on standard error (for instance when it
# cannot read a volume label); they are not the program's output.
LAUNCHER_NOTE = re.compile(r"^wine: .*(\n|$)", re.MULTILINE)
PLACEHOLDER_NAMES = ["prog", "dir", "exe", "tmp"]
PLACEHOLDER = re.compile(r"\{(prog|dir|exe|tmp)\}")


def add_placeholders(names):
    """Let {NAME} stand for a value given with --value, too."""
    global PLACEHOLDER
    alternatives = "|".join(re.escape(n) for n in PLACEHOLDER_NAMES + list(names))
    PLACEHOLDER = re.compile(r"\{(" + alternatives + r")\}")


class CaseError(Exception):
    """A malformed case file or command line (exit status 2)."""


class Step:
    """One directive with its line number, arguments and body."""

    def __init__(self, line, name, args, body=None):
        self.line = line
        self.name = name
        self.args = args
        self.body = body
        self.noeol = False


def split_words(text):
    """Split text like a POSIX shell: single and double quotes, backslashes,
    and '#' at the start of a word begins a comment.  No expansion."""
    words, cur, in_word, i, n = [], [], False, 0, len(text)
    while i < n:
        c = text[i]
        if c in " \t":
            if in_word:
                words.append("".join(cur))
                cur, in_word = [], False
            i += 1
        elif c == "#" and not in_word:
            break
        elif c == "\\":
            if i + 1 >= n:
                raise CaseError("backslash at the end of the line")
            cur.append(text[i + 1])
            in_word, i = True, i + 2
        elif c == "'":
            end = text.find("'", i + 1)
            if end < 0:
                raise CaseError("unterminated single quote")
            cur.append(text[i + 1:end])
            in_word, i = True, end + 1
        elif c == '"':
            in_word, i = True, i + 1
            while True:
                if i >= n:
                    raise CaseError("unterminated double quote")
                c = text[i]
                if c == '"':
                    i += 1
                    break
                if c == "\\" and i + 1 < n and text[i + 1] in '$`"\\':
                    cur.append(text[i + 1])
                    i += 2
                    continue
                cur.append(c)
                i += 1
        else:
            cur.append(c)
            in_word, i = True, i + 1
    if in_word:
        words.append("".join(cur))
    return words


def parse_directive(line_no, text):
    """Parse the text after '=== ' into a Step without its body."""
    name, _, rest = text.partition(" ")
    if name not in DIRECTIVES:
        raise CaseError(f"line {line_no}: unknown directive '=== {name}'")
    has_body, style, lo, hi = DIRECTIVES[name]
    if style == "raw":
        args = [rest] if rest else []
    else:
        try:
            args = split_words(rest)
        except CaseError as err:
            raise CaseError(f"line {line_no}: {err}") from None
    step = Step(line_no, name, args)
    if has_body and len(args) == lo + 1 and args[-1] == NOEOL:
        step.noeol = True
        args.pop()
    if len(args) < lo or (hi is not None and len(args) > hi):
        want = str(lo) if hi == lo else f"{lo} or more" if hi is None else f"{lo} to {hi}"
        raise CaseError(f"line {line_no}: '=== {name}' takes {want} argument(s), got {len(args)}")
    if name == "env" and ("=" not in args[0] or args[0].startswith("=")):
        raise CaseError(f"line {line_no}: '=== env' wants NAME=VALUE")
    if name == "status" and not re.fullmatch(r"-?\d+", args[0]):
        raise CaseError(f"line {line_no}: '=== status' wants a number, got '{args[0]}'")
    if name == "mtime":
        try:
            offset = decimal.Decimal(args[1])
        except decimal.InvalidOperation:
            offset = None
        if offset is None or not offset.is_finite():
            raise CaseError(f"line {line_no}: '=== mtime' wants seconds, got '{args[1]}'")
    if name == "platform":
        which, _, reason = args[0].partition(" ")
        if which not in PLATFORMS or not reason.strip():
            raise CaseError(f"line {line_no}: '=== platform' wants {' or '.join(PLATFORMS)} "
                            "and the reason the case needs it")
        step.args = [which, reason.strip()]
    if name == "chmod" and not re.fullmatch(r"[0-7]{3,4}", args[1]):
        raise CaseError(f"line {line_no}: '=== chmod' wants an octal mode, got '{args[1]}'")
    return step


def finish_body(step, lines):
    if not lines:
        step.body = ""
    else:
        step.body = "\n".join(lines) + ("" if step.noeol else "\n")
    if step.name.endswith("-regex"):
        for i, pattern in enumerate(body_lines(step.body)):
            try:
                re.compile(PLACEHOLDER.sub("x", pattern))
            except re.error as err:
                raise CaseError(f"line {step.line + 1 + i}: bad regular expression: {err}") from None


def split_case_lines(text):
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def include_lines(line_no, name, case_dir):
    """The lines of a shared text that '=== include NAME' stands for."""
    if case_dir is None or not re.fullmatch(r"[\w.-]+", name) or name.endswith(".case"):
        raise CaseError(f"line {line_no}: '=== include' wants the name of a file beside the case "
                        f"(not a .case), got '{name}'")
    try:
        with open(os.path.join(case_dir, name), "rb") as f:
            text = f.read().decode("utf-8", "surrogateescape")
    except OSError as err:
        raise CaseError(f"line {line_no}: cannot read '{name}': {err.strerror}") from None
    lines = split_case_lines(text)
    for line in lines:
        if line.startswith("=== include"):
            raise CaseError(f"line {line_no}: '{name}' includes another file")
    return lines


def numbered_lines(text, case_dir):
    """(line number, line) of a case, an included text's lines numbered as
    the '=== include' line that stands for them."""
    for line_no, line in enumerate(split_case_lines(text), 1):
        if line.startswith("=== include ") or line == "=== include":
            for included in include_lines(line_no, line[len("=== include "):].strip(), case_dir):
                yield line_no, included
        else:
            yield line_no, line


def parse_case(text, case_dir=None):
    """Return the list of Steps of a case file, or raise CaseError.  An
    '=== include NAME' line is replaced by the lines of the file NAME in
    `case_dir` (the case's folder)."""
    steps, body, current = [], None, None
    for line_no, line in numbered_lines(text, case_dir):
        if line.startswith("=== "):
            if current is not None and body is not None:
                finish_body(current, body)
            current = parse_directive(line_no, line[4:])
            body = [] if DIRECTIVES[current.name][0] else None
            steps.append(current)
        elif body is not None:
            body.append(line)
        elif line.strip() == "" or line.lstrip().startswith("#"):
            continue
        elif current is None:
            raise CaseError(f"line {line_no}: text before the first directive "
                            "(a description line starts with '#')")
        else:
            raise CaseError(f"line {line_no}: '=== {current.name}' takes no body "
                            "(only blank lines and '#' comments may follow it)")
    if current is not None and body is not None:
        finish_body(current, body)
    check_structure(steps)
    return steps


def check_structure(steps):
    """Every check follows a run; no run has two checks of one kind."""
    if not any(s.name == "run" for s in steps):
        raise CaseError("the case has no '=== run'")
    platforms = [s for s in steps if s.name == "platform"]
    if len(platforms) > 1:
        raise CaseError(f"line {platforms[1].line}: a second '=== platform' "
                        f"(the first is on line {platforms[0].line})")
    seen = None
    for s in steps:
        if s.name == "run":
            seen = {}
        elif s.name in SETUP:
            continue
        elif seen is None:
            raise CaseError(f"line {s.line}: '=== {s.name}' comes before the first '=== run'")
        else:
            key = s.name.split("-")[0]
            if key not in STREAMS and key != "status":
                continue
            if key in seen:
                raise CaseError(f"line {s.line}: a second {key} check for the run "
                                f"(the first is on line {seen[key]})")
            seen[key] = s.line


def body_lines(text):
    """The lines of a text without their newlines."""
    if text == "":
        return []
    lines = text.split("\n")
    if text.endswith("\n"):
        lines.pop()
    return lines


def diff_lines(text):
    lines = body_lines(text)
    if text and not text.endswith("\n"):
        lines.append("\\ no newline at the end")
    return lines


def show(text, indent="    "):
    if text == "":
        return indent + "(empty)\n"
    return "".join(indent + line + "\n" for line in diff_lines(text))


def unified(expected, actual, label=""):
    diff = difflib.unified_diff(diff_lines(expected), diff_lines(actual),
                                "expected" + label, "actual" + label, lineterm="", n=3)
    out = "".join("    " + line + "\n" for line in diff)
    if expected.split() == actual.split():
        out += "    note: the texts differ only in white space:\n"
        out += "".join(f"      expected {e!r}\n      actual   {a!r}\n"
                       for e, a in zip(body_lines(expected), body_lines(actual)) if e != a)
    elif expected.endswith("\n\n"):
        out += ("    note: the expected text ends with an empty line; blank lines before "
                "the next directive belong to the body\n")
    return out


def compare(mode, expected, actual):
    """Return None when actual satisfies the check, else a readable report."""
    if mode == "exact":
        return None if expected == actual else unified(expected, actual)
    if mode == "contains":
        # The expected lines must stand together, in order, somewhere in the output.
        block, lines = body_lines(expected), body_lines(actual)
        for start in range(len(lines) - len(block) + 1):
            if lines[start:start + len(block)] == block:
                return None
        return "    these lines do not stand together in the output:\n" + show(expected, "      ") + \
            "    actual text:\n" + show(actual, "      ")
    exp_eol = expected == "" or expected.endswith("\n")
    act_eol = actual == "" or actual.endswith("\n")
    eol_note = "" if exp_eol == act_eol else \
        "    the final newline differs\n"
    if mode == "unordered":
        exp_sorted, act_sorted = sorted(body_lines(expected)), sorted(body_lines(actual))
        if exp_sorted == act_sorted and not eol_note:
            return None
        return unified("".join(l + "\n" for l in exp_sorted),
                       "".join(l + "\n" for l in act_sorted), " (lines sorted)") + eol_note
    patterns, lines = body_lines(expected), body_lines(actual)
    report = []
    if len(patterns) != len(lines):
        report.append(f"    expected {len(patterns)} line(s), got {len(lines)}\n")
    for i, (pattern, line) in enumerate(zip(patterns, lines), 1):
        if not re.fullmatch(pattern, line):
            report.append(f"    line {i}: {line!r}\n      does not match {pattern!r}\n")
    if not report and not eol_note:
        return None
    return "".join(report) + eol_note + "    actual text:\n" + show(actual, "      ")


def describe_status(code):
    if code is None:
        return "none (timed out)"
    if code < 0:
        try:
            return f"killed by signal {-code} ({signal.Signals(-code).name})"
        except ValueError:
            return f"killed by signal {-code}"
    return str(code)


class Runner:
    """Executes the steps of one case in a fresh temporary directory."""

    def __init__(self, opts):
        self.program = os.path.abspath(opts.program)
        self.launcher = shlex.split(opts.launcher) if opts.launcher else []
        self.timeout = opts.timeout
        self.root = os.path.realpath(tempfile.mkdtemp(prefix="qormake-e2e-"))
        self.work = os.path.join(self.root, "work")
        self.tmp = os.path.join(self.root, "tmp")
        self.io = os.path.join(self.root, "io")
        for d in (self.work, self.tmp, self.io):
            os.mkdir(d)
        name = os.path.basename(self.program)
        if name.lower().endswith(".exe"):
            name = name[:-4]
        self.windows = opts.platform == "windows"
        # The placeholders as this runner uses them for paths (host) and as the
        # program sees them in its arguments, environment and output (shown):
        # a Windows program under Wine sees the root as drive Z:, shows the
        # current directory and its own name with slashes (without .exe), and
        # gets the temporary directory as a Windows path.
        self.host = {"prog": name, "dir": self.work, "exe": self.program, "tmp": self.tmp}
        self.host.update(opts.values)
        self.values = dict(self.host)
        if self.windows:
            exe = self.program[:-4] if self.program.lower().endswith(".exe") else self.program
            self.values.update(dir=windows_path(self.work), exe=windows_path(exe),
                               tmp=windows_path(self.tmp).replace("/", "\\"))
        self.env = self.base_env(opts.pass_env)
        self.argv0 = None
        self.stdin = ""
        self.runs = 0
        self.mtime_base = None  # the "now" of the latest mtime steps, in ns

    def base_env(self, pass_env):
        env = {
            "PATH": os.environ.get("PATH", "/usr/local/bin:/usr/bin:/bin"),
            "HOME": self.work,
            "LC_ALL": "C",
            "TMPDIR": self.tmp,
        }
        names = list(pass_env)
        if self.launcher:
            # Wine keeps its prefix under the real home; a new one per case would be slow.
            names += [n for n in os.environ if n.startswith("WINE")]
            if "WINEPREFIX" not in os.environ and "HOME" in os.environ:
                env["WINEPREFIX"] = os.path.join(os.environ["HOME"], ".wine")
            env.setdefault("WINEDEBUG", "-all")
        for n in names:
            if n in os.environ:
                env[n] = os.environ[n]
        if self.windows:
            # Wine keeps its server's socket under TMPDIR: a private one per
            # case would start a server per case. Windows programs take their
            # temporary directory from TEMP and TMP, which the test prefix
            # sets from QORMAKE_TEST_TMP, and HOME from QORMAKE_TEST_HOME
            # (cmake/wine_session.sh): Wine passes none of them on.
            del env["TMPDIR"]
            env["QORMAKE_TEST_TMP"] = self.values["tmp"]
            env["QORMAKE_TEST_HOME"] = self.values["dir"]
        return env

    def subst(self, text, escape=False, host=False):
        values = self.host if host else self.values
        return PLACEHOLDER.sub(
            lambda m: re.escape(values[m.group(1)]) if escape else values[m.group(1)], text)

    def path(self, name):
        return os.path.join(self.work, self.subst(name, host=True))

    def program_text(self, text):
        """What a check compares: a Windows program's text with its line ends
        as LF (the command interpreter's echo writes CR LF)."""
        return text.replace("\r\n", "\n") if self.windows else text

    # Set-up steps; each returns None or a failure message.

    def setup(self, s):
        handler = getattr(self, "do_" + s.name)
        try:
            return handler(s)
        except OSError as err:
            return f"line {s.line}: '=== {s.name}' failed: {err}"

    def do_file(self, s):
        target = self.path(s.args[0] if s.name == "file" else "Makefile")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(s.body.encode("utf-8", "surrogateescape"))

    do_makefile = do_file

    def do_dir(self, s):
        for a in s.args:
            os.makedirs(self.path(a), exist_ok=True)

    def do_copy(self, s):
        source = self.subst(s.args[0], host=True)
        if not os.path.isabs(source):
            raise CaseError(f"line {s.line}: '=== copy' wants an absolute source "
                            "(a placeholder such as {project})")
        target = self.path(s.args[1])
        if os.path.isdir(source):
            shutil.copytree(source, target, symlinks=True, dirs_exist_ok=True)
        else:
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(source, target)

    def do_remove(self, s):
        for a in s.args:
            p = self.path(a)
            if os.path.isdir(p) and not os.path.islink(p):
                shutil.rmtree(p)
            else:
                os.unlink(p)

    def do_mtime(self, s):
        # One "now" for the set-up steps that stand together, on a whole
        # second, so that their offsets order files to the nanosecond and a
        # fraction says where in a second a time falls.
        if self.mtime_base is None:
            self.mtime_base = time.time_ns() // 10**9 * 10**9
        when = self.mtime_base + int(decimal.Decimal(s.args[1]).scaleb(9).to_integral_value(decimal.ROUND_FLOOR))
        os.utime(self.path(s.args[0]), ns=(when, when))

    def do_chmod(self, s):
        os.chmod(self.path(s.args[0]), int(s.args[1], 8))

    def do_symlink(self, s):
        link = self.path(s.args[0])
        os.makedirs(os.path.dirname(link), exist_ok=True)
        os.symlink(self.subst(s.args[1], host=True), link)

    def do_env(self, s):
        name, _, value = s.args[0].partition("=")
        self.env[name] = self.subst(value)

    def do_unsetenv(self, s):
        for a in s.args:
            self.env.pop(a, None)

    def do_pending(self, s):
        pass  # main() skips pending cases before anything runs

    do_platform = do_pending  # and cases for another platform

    def do_argv0(self, s):
        self.argv0 = self.subst(s.args[0]) if s.args else ""

    def do_stdin(self, s):
        self.stdin = s.body

    # Runs and checks.

    def command(self, args):
        """Return (argv, executable) for one run."""
        if self.argv0 is None:
            return self.launcher + [self.program] + args, None
        if not self.launcher:
            return [self.argv0] + args, self.program
        # A launcher takes the program path as its argument: name a link after argv0.
        link_dir = os.path.join(self.io, "argv0")
        os.makedirs(link_dir, exist_ok=True)
        link = os.path.join(link_dir, os.path.basename(self.argv0))
        if not os.path.lexists(link):
            os.symlink(self.program, link)
        return self.launcher + [link] + args, None

    def run(self, s):
        """Run the program once; return a dict with status, stdout, stderr, argv."""
        self.runs += 1
        self.mtime_base = None
        args = [self.subst(a) for a in s.args]
        argv, executable = self.command(args)
        base = os.path.join(self.io, f"run{self.runs}")
        with open(base + ".in", "wb") as f:
            f.write(self.stdin.encode("utf-8", "surrogateescape"))
        self.stdin = ""
        timed_out = False
        with open(base + ".in", "rb") as fin, open(base + ".out", "wb") as fout, \
                open(base + ".err", "wb") as ferr:
            sys.stdout.flush()
            try:
                proc = subprocess.Popen(argv, executable=executable, cwd=self.work, env=self.env,
                                        stdin=fin, stdout=fout, stderr=ferr,
                                        start_new_session=True)
            except OSError as err:
                raise CaseError(f"cannot start {argv[0]}: {err}") from None
            try:
                status = proc.wait(timeout=self.timeout)
            except subprocess.TimeoutExpired:
                timed_out, status = True, None
            # Kill what is left of the run: the program on a timeout, stray
            # background children always (a launcher's own daemons are spared).
            if timed_out or not self.launcher:
                try:
                    os.killpg(proc.pid, signal.SIGKILL)
                except (ProcessLookupError, PermissionError):
                    pass
            if timed_out:
                proc.wait()

        def read(path):
            with open(path, "rb") as f:
                return f.read().decode("utf-8", "surrogateescape")

        stdout, stderr = read(base + ".out"), read(base + ".err")
        if self.windows:
            stdout, stderr = self.program_text(stdout), self.program_text(stderr)
            if self.launcher:
                stderr = LAUNCHER_NOTE.sub("", stderr)
        return {"status": status, "timed_out": timed_out, "argv": argv, "line": s.line,
                "stdout": stdout, "stderr": stderr}

    def file_check(self, s):
        """Return a list of failure reports for one file check."""
        problems = []
        for a in s.args:
            p = self.path(a)
            if s.name == "exists" and not os.path.lexists(p):
                problems.append(f"line {s.line}: '{a}' should exist but does not\n")
            elif s.name == "absent" and os.path.lexists(p):
                problems.append(f"line {s.line}: '{a}' should be absent but exists\n")
            elif s.name == "empty":
                if not os.path.isdir(p):
                    problems.append(f"line {s.line}: '{a}' should be an empty directory "
                                    "but is not a directory\n")
                elif os.listdir(p):
                    problems.append(f"line {s.line}: '{a}' should be empty but holds: "
                                    + " ".join(sorted(os.listdir(p))) + "\n")
            elif s.name == "content":
                try:
                    with open(p, "rb") as f:
                        actual = self.program_text(f.read().decode("utf-8", "surrogateescape"))
                except OSError as err:
                    problems.append(f"line {s.line}: cannot read '{a}': {err.strerror}\n")
                    continue
                report = compare("exact", self.subst(s.body), actual)
                if report:
                    problems.append(f"line {s.line}: content of '{a}' differs:\n{report}")
            elif s.name == "json":
                problems += self.json_check(s, a, p)
        return problems

    def json_check(self, s, name, path):
        """The file must be valid JSON with the body's value; the elements of a
        top-level array may come in any order."""
        try:
            with open(path, "rb") as f:
                actual = json.loads(f.read().decode("utf-8"))
        except (OSError, UnicodeDecodeError, ValueError) as err:
            return [f"line {s.line}: '{name}' is not readable JSON: {err}\n"]
        try:
            expected = json.loads(self.subst(s.body))
        except ValueError as err:
            return [f"line {s.line}: the expected JSON is malformed: {err}\n"]

        def canonical(value):
            if isinstance(value, list):
                return sorted(json.dumps(v, sort_keys=True) for v in value)
            return json.dumps(value, sort_keys=True)
        if canonical(actual) == canonical(expected):
            return []
        report = unified(json.dumps(expected, indent=2, sort_keys=True) + "\n",
                         json.dumps(actual, indent=2, sort_keys=True) + "\n")
        return [f"line {s.line}: JSON of '{name}' differs:\n{report}"]

    def judge(self, result, checks, problems):
        """Judge one run against its status and stream checks; return the full report or None."""
        report = []
        if result["timed_out"]:
            report.append(f"timed out after {self.timeout:g} s; killed\n")
        status_step = checks.get("status")
        want = int(status_step.args[0]) if status_step else 0
        if not result["timed_out"] and result["status"] != want:
            where = f"line {status_step.line}: " if status_step else "(no '=== status': 0) "
            report.append(f"{where}exit status: expected {want}, got "
                          f"{describe_status(result['status'])}\n")
        shown = set()
        for stream in STREAMS:
            step = checks.get(stream)
            mode = "exact" if step is None else \
                step.name.split("-", 1)[1] if "-" in step.name else "exact"
            if mode == "any":
                continue
            expected = "" if step is None else self.subst(step.body, escape=(mode == "regex"))
            diff = compare(mode, expected, result[stream])
            if diff:
                where = f"line {step.line}: " if step else f"(no '=== {stream}': empty) "
                report.append(f"{where}{stream} ({mode}) differs:\n{diff}")
                shown.add(stream)
        report += problems
        if not report:
            return None
        text = f"run {self.runs} (line {result['line']}): {shlex.join(result['argv'])}\n"
        text += f"  in {self.work}\n"
        text += "".join("  " + r if not r.startswith(" ") else r for r in report)
        for stream in STREAMS:
            if stream not in shown and result[stream]:
                text += f"  {stream} was:\n" + show(result[stream])
        return text

    def execute(self, steps):
        """Run every step; return None when the case passes, else the failure report."""
        result, checks, problems = None, {}, []
        for s in steps:
            if s.name == "run" or s.name in SETUP:
                if result is not None and s.name == "run":
                    failure = self.judge(result, checks, problems)
                    if failure:
                        return failure
                    result, checks, problems = None, {}, []
                if s.name == "run":
                    result = self.run(s)
                    continue
                failure = self.setup(s)
                if failure:
                    if result is not None:
                        return (self.judge(result, checks, problems) or "") + failure + "\n"
                    return failure + "\n"
            elif s.name in ("exists", "absent", "empty", "content", "json"):
                problems += self.file_check(s)
            elif s.name == "status":
                checks["status"] = s
            else:
                checks[s.name.split("-")[0]] = s
        return self.judge(result, checks, problems)


def windows_path(path):
    """An absolute host path as a Windows program under Wine shows it: on
    drive Z: (the root), with slashes."""
    return "Z:" + path


def remove_tree(root):
    """Remove the case's directory, even where a case took the write bits away."""
    def retry(func, path, _info):
        try:
            os.chmod(os.path.dirname(path), 0o700)
            os.chmod(path, 0o700)
            func(path)
        except OSError:
            pass
    if sys.version_info >= (3, 12):
        shutil.rmtree(root, onexc=retry)
    else:
        shutil.rmtree(root, onerror=retry)


def main(argv):
    parser = argparse.ArgumentParser(description="Run one end-to-end case against qormake.")
    parser.add_argument("--program", required=True, help="path of the qormake program")
    parser.add_argument("--launcher", default="",
                        help="command put before the program (split like a shell would)")
    parser.add_argument("--platform", choices=PLATFORMS, default="posix",
                        help="the platform the program is built for (default posix)")
    parser.add_argument("--timeout", type=float, default=DEFAULT_TIMEOUT,
                        help="seconds before a run is killed (default 60)")
    parser.add_argument("--pass-env", action="append", default=[], metavar="NAME",
                        help="copy NAME from this environment into every run (repeatable)")
    parser.add_argument("--value", action="append", default=[], metavar="NAME=TEXT",
                        help="make the placeholder {NAME} stand for TEXT (repeatable)")
    parser.add_argument("--keep", action="store_true", help="keep the temporary directory")
    parser.add_argument("case", help="the .case file")
    opts = parser.parse_args(argv)
    opts.values = dict(v.partition("=")[::2] for v in opts.value)
    add_placeholders(opts.values)

    try:
        with open(opts.case, "rb") as f:
            text = f.read().decode("utf-8", "surrogateescape")
    except OSError as err:
        print(f"ERROR {opts.case}: cannot read: {err.strerror}")
        return 2
    try:
        steps = parse_case(text, os.path.dirname(os.path.abspath(opts.case)))
    except CaseError as err:
        print(f"ERROR {opts.case}: malformed case: {err}")
        return 2
    pending = [step.args[0] for step in steps if step.name == "pending"]
    if pending:
        print(f"SKIP {opts.case}: pending: {pending[0]}")
        return SKIP_STATUS
    platform = [step for step in steps if step.name == "platform"]
    if platform and platform[0].args[0] != opts.platform:
        print(f"SKIP {opts.case}: {platform[0].args[0]} only: {platform[0].args[1]}")
        return SKIP_STATUS
    if not os.access(opts.program, os.X_OK):
        print(f"ERROR {opts.case}: the program '{opts.program}' is missing or not executable")
        return 2

    runner = Runner(opts)
    try:
        failure = runner.execute(steps)
    except CaseError as err:
        failure = f"{err}\n"
    finally:
        if opts.keep:
            print(f"kept {runner.root}")
        else:
            remove_tree(runner.root)
    if failure:
        print(f"FAIL {opts.case}\n{failure}", end="")
        return 1
    print(f"PASS {opts.case} ({runner.runs} run{'s' if runner.runs != 1 else ''})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
