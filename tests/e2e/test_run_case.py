#!/usr/bin/env python3
"""Self-check of run_case.py: cases run against a fake program are judged right.

The fake program is a shell script that evaluates its first argument, so a
case says what the "program" does: `=== run 'echo hi; exit 3'`.
"""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run_case.py")


class RunCaseTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="run-case-selftest-")
        self.dir = self.scratch.name
        self.fake = os.path.join(self.dir, "fakeprog")
        with open(self.fake, "w") as f:
            f.write('#!/bin/sh\neval "$1"\n')
        os.chmod(self.fake, 0o755)

    def tearDown(self):
        self.scratch.cleanup()

    def runner(self, case, *options, program=None, env=None):
        """Run the runner on a case text; return (exit status, output)."""
        path = os.path.join(self.dir, "t.case")
        with open(path, "w") as f:
            f.write(textwrap.dedent(case).lstrip("\n"))
        argv = [sys.executable, RUNNER, "--program", program or self.fake, *options, path]
        proc = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              env=env, text=True, timeout=60)
        return proc.returncode, proc.stdout

    def passes(self, case, *options, **kw):
        status, out = self.runner(case, *options, **kw)
        self.assertEqual(0, status, out)
        self.assertIn("PASS", out)

    def fails(self, case, *needles, **kw):
        status, out = self.runner(case, **kw)
        self.assertEqual(1, status, out)
        self.assertIn("FAIL", out)
        for needle in needles:
            self.assertIn(needle, out)
        return out

    def malformed(self, case, needle):
        status, out = self.runner(case)
        self.assertEqual(2, status, out)
        self.assertIn(needle, out)

    def test_exact_output(self):
        self.passes("""
            # a description
            === run 'echo hello; echo oops >&2'
            === stdout
            hello
            === stderr
            oops
            """)
        out = self.fails("""
            === run 'echo hello'
            === stdout
            hellO
            """, "-hellO", "+hello", "stdout (exact) differs")
        self.assertIn("run 1 (line 1)", out)

    def test_include_shares_lines(self):
        with open(os.path.join(self.dir, "tail.txt"), "w") as f:
            f.write("two\nthree\n")
        self.passes("""
            === run 'echo one; echo two; echo three'
            === stdout
            one
            === include tail.txt
            """)
        self.fails("""
            === run 'echo one; echo two'
            === stdout
            one
            === include tail.txt
            """, "-three")
        self.malformed("=== run true\n=== include missing.txt\n", "cannot read 'missing.txt'")
        self.malformed("=== run true\n=== include ../tail.txt\n", "a file beside the case")
        with open(os.path.join(self.dir, "loop.txt"), "w") as f:
            f.write("=== include tail.txt\n")
        self.malformed("=== run true\n=== include loop.txt\n", "'loop.txt' includes another file")

    def test_absent_stream_check_means_empty(self):
        self.fails("=== run 'echo stray'\n", "(no '=== stdout': empty)", "+stray")
        self.passes("=== run 'echo stray'\n=== stdout-any\n")

    def test_final_newline(self):
        self.passes("=== run 'printf hi'\n=== stdout noeol\nhi\n")
        self.fails("=== run 'printf hi'\n=== stdout\nhi\n", "no newline at the end")

    def test_unordered(self):
        case = "=== run 'printf \"b\\na\\n\"'\n=== stdout%s\na\nb\n"
        self.passes(case % "-unordered")
        self.fails(case % "", "stdout (exact) differs")
        self.fails(case.replace("a\nb\n", "a\nc\n") % "-unordered", "(lines sorted)")

    def test_regex(self):
        case = "=== run 'echo abc123; echo {dir}/x'\n=== stdout-regex\n%s\n{dir}/x\n"
        self.passes(case % "abc[0-9]+")
        self.fails(case % "abc", "does not match")
        self.fails(case % "abc[0-9]+\nextra", "expected 3 line(s), got 2")
        self.malformed(case % "abc(", "bad regular expression")

    def test_contains(self):
        case = "=== run 'echo a; echo b; echo c; echo d'\n=== stdout-contains\n%s\n"
        self.passes(case % "b\nc")
        self.fails(case % "b\nd", "do not stand together")
        self.fails(case % "c\nb", "do not stand together")

    def test_pending(self):
        status, out = self.runner("=== pending waits for something\n=== run 'exit 3'\n")
        self.assertEqual(77, status, out)
        self.assertIn("pending: waits for something", out)

    def test_platform(self):
        case = "=== platform %s needs it\n=== run 'echo ran'\n=== stdout\nran\n"
        self.passes(case % "posix")
        self.passes(case % "windows", "--platform", "windows")
        status, out = self.runner(case % "windows")
        self.assertEqual(77, status, out)
        self.assertIn("windows only: needs it", out)
        status, out = self.runner(case % "posix", "--platform", "windows")
        self.assertEqual(77, status, out)
        self.assertIn("posix only: needs it", out)
        self.malformed("=== platform posix\n=== run\n", "the reason the case needs it")
        self.malformed("=== platform vms old\n=== run\n", "wants posix or windows")
        self.malformed("=== platform posix a\n=== platform windows b\n=== run\n",
                       "a second '=== platform'")

    def test_windows_program_view(self):
        # The program's CR LF line ends count as LF, in files too; the case
        # directory and the program stand in their Windows form (drive Z:), the
        # temporary directory reaches the program as a Windows path through
        # QORMAKE_TEST_TMP (the test prefix's TEMP and TMP), never as TMPDIR.
        self.passes(r"""
            === run 'printf "a\r\nb\r\n"; printf "x\r\n" > f; echo "Z:$(pwd) Z:$0 ${TMPDIR-none} $QORMAKE_TEST_HOME"; case $QORMAKE_TEST_TMP in "Z:\\"*"\\tmp") printf "%s\\n" "$QORMAKE_TEST_TMP";; esac'
            === stdout
            a
            b
            {dir} {exe} none {dir}
            {tmp}
            === content f
            x
            === empty {tmp}
            """, "--platform", "windows")
        # The notes a launcher writes on standard error are not the program's.
        self.passes("=== run 'echo \"wine: a note\" >&2; echo err >&2'\n=== stderr\nerr\n",
                    "--platform", "windows", "--launcher=/bin/sh")

    def test_status(self):
        self.passes("=== run 'exit 3'\n=== status 3\n")
        self.fails("=== run 'exit 3'\n=== status 0\n", "expected 0, got 3")
        self.fails("=== run 'exit 3'\n", "(no '=== status': 0)")
        self.fails("=== run 'kill -TERM $$'\n", "killed by signal 15 (SIGTERM)")

    def test_files_and_mtimes(self):
        self.passes("""
            === file sub/dir/a.c
            int a;
            === file old
            === mtime sub/dir/a.c -10
            === mtime old -20
            === dir empty
            === run 'cat sub/dir/a.c; [ sub/dir/a.c -nt old ] && echo newer; touch made; rm old'
            === stdout
            int a;
            newer
            === exists made sub/dir empty
            === absent old
            === empty empty
            === content sub/dir/a.c
            int a;
            """)
        self.fails("=== run 'touch made'\n=== absent made\n", "'made' should be absent")
        self.fails("=== run true\n=== exists nothing\n", "'nothing' should exist")
        self.passes("=== file f\n[{\"a\": 1}, 2]\n=== run true\n=== json f\n[2, {\"a\": 1}]\n")
        self.fails("=== file f\n[1, 2]\n=== run true\n=== json f\n[1, 3]\n", "JSON of 'f' differs")
        self.fails("=== file f\n[1,]\n=== run true\n=== json f\n[1]\n", "'f' is not readable JSON")
        self.fails("=== file f\nx\n=== run true\n=== content f\ny\n",
                   "content of 'f' differs", "-y", "+x")
        self.fails("=== run true\n=== mtime missing -5\n", "'=== mtime' failed")
        # Offsets are exact to the nanosecond against one whole-second "now".
        self.passes("""
            === file a
            === file b
            === file c
            === mtime a -10.75
            === mtime b -10.25
            === mtime c -10.25000001
            === run 'stat -c %.9Y a b c | sed "s/^[0-9]*//"; [ $(stat -c %Y a) = $(stat -c %Y b) ] && echo same'
            === stdout
            .250000000
            .750000000
            .749999990
            same
            """)

    def test_copy(self):
        tree = os.path.join(self.dir, "tree")
        os.makedirs(os.path.join(tree, "sub"))
        with open(os.path.join(tree, "sub", "f"), "w") as f:
            f.write("in the tree\n")
        self.passes("=== copy {tree} t\n=== copy {tree}/sub/f g\n=== run 'cat t/sub/f g'\n"
                    "=== stdout\nin the tree\nin the tree\n", "--value", "tree=" + tree)
        self.fails("=== copy tree t\n=== run\n", "wants an absolute source")

    def test_several_runs(self):
        self.passes("""
            === run 'echo one > f'
            === makefile
            all:
            === run 'cat f Makefile'
            === stdout
            one
            all:
            """)
        out = self.fails("""
            === run true
            === run 'echo two'
            === stdout
            three
            """, "run 2 (line 2)")
        self.assertNotIn("run 1", out)

    def test_clean_environment_and_placeholders(self):
        env = dict(os.environ, MAKEFLAGS="-k", MAKELEVEL="3", QORMAKEFLAGS="x", KEEP="me")
        self.passes("""
            === env EXTRA=a {prog} b
            === run 'echo "$MAKEFLAGS|$MAKELEVEL|$QORMAKEFLAGS|$KEEP|$LC_ALL|$EXTRA"; pwd; echo $HOME; echo $TMPDIR'
            === stdout
            ||||C|a fakeprog b
            {dir}
            {dir}
            {tmp}
            === empty {tmp}
            === unsetenv EXTRA
            === run 'echo "[$EXTRA]" {exe}'
            === stdout
            [] {exe}
            """, env=env)
        self.passes("=== run 'echo $KEEP'\n=== stdout\nme\n", "--pass-env", "KEEP", env=env)
        self.passes("=== symlink l {lib}\n=== run 'readlink l'\n=== stdout\n{lib}\n",
                    "--value", "lib=/x/lib.so")

    def test_stdin_feeds_only_the_next_run(self):
        self.passes("""
            === stdin
            fed
            === run cat
            === stdout
            fed
            === run cat
            """)

    def test_argument_splitting(self):
        self.passes("""
            === run 'shift; printf "<%s>\\n" "$@"' a 'b c' "d\\"e" f#g \\# # a comment
            === stdout
            <a>
            <b c>
            <d"e>
            <f#g>
            <#>
            """)

    def test_argv0(self):
        self.passes("=== argv0 other-name\n=== run -c 'echo $0'\n=== stdout\nother-name\n",
                    program="/bin/sh")
        self.passes("=== argv0\n=== run -c 'echo \"[$0]\"'\n=== stdout\n[]\n", program="/bin/sh")

    def test_launcher(self):
        self.passes("=== run 'echo via'\n=== stdout\nvia\n", "--launcher=/bin/sh")
        self.passes("=== run 'echo none'\n=== stdout\nnone\n", "--launcher=")

    def test_timeout(self):
        status, out = self.runner("=== run 'sleep 30'\n", "--timeout", "1")
        self.assertEqual(1, status, out)
        self.assertIn("timed out after 1 s", out)

    def test_keep(self):
        status, out = self.runner("=== run true\n", "--keep")
        self.assertEqual(0, status, out)
        kept = out.split("kept ", 1)[1].split()[0]
        self.assertTrue(os.path.isdir(os.path.join(kept, "work")))
        subprocess.run(["rm", "-rf", kept], check=True)

    def test_malformed_cases(self):
        self.malformed("=== frobnicate\n=== run\n", "line 1: unknown directive")
        self.malformed("hello\n=== run\n", "line 1: text before the first directive")
        self.malformed("=== run\nstray\n", "line 2: '=== run' takes no body")
        self.malformed("=== stdout\nx\n=== run\n", "comes before the first '=== run'")
        self.malformed("=== run\n=== status x\n", "wants a number")
        self.malformed("=== run\n=== status 1\n=== status 2\n", "a second status check")
        self.malformed("=== run 'oops\n", "unterminated single quote")
        self.malformed("=== makefile\nall:\n", "has no '=== run'")
        self.malformed("=== mtime a\n=== run\n", "takes 2 argument(s), got 1")
        self.malformed("=== mtime a nan\n=== run\n", "wants seconds, got 'nan'")


if __name__ == "__main__":
    unittest.main()
