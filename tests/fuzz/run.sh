#!/usr/bin/env bash
# Runs each fuzz target of build/fuzz for SECONDS (default 30) on a copy of
# its seed corpus, one target at a time; stops with status 1 at the first
# crash, memory error, undefined behaviour report, hang (-timeout) or memory
# blow-up (-rss_limit_mb).  New inputs go to build/fuzz/corpus-TARGET/,
# reproducers to build/fuzz/artifacts/.
# Usage: tests/fuzz/run.sh [SECONDS] [TARGET...]   (targets: makefile expand names options archive)
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 2

seconds=${1:-30}
shift || true
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(makefile expand names options archive)
build="$PWD/build/fuzz"
# Per input, in seconds of wall time.  The instrumented build runs 15 to 20
# times slower than the release build: the slowest inputs known (expansions
# that reach the nesting limit through $(call) recursion, 0.2 s in the
# release build) take up to 4 s here, so 10 s still marks a real hang.
timeout=${QORMAKE_FUZZ_TIMEOUT:-10}
mkdir -p "$build/artifacts"

for target in "${targets[@]}"; do
  work="$build/corpus-$target"
  mkdir -p "$work"
  cp -n tests/fuzz/corpus/"$target"/* "$work"/ 2>/dev/null
  echo "==> fuzz_$target: $seconds s"
  # -fork=1: one fuzzing process at a time, restarted by libFuzzer every few
  # seconds, which bounds the memory that runs ended by fatal errors leave
  # behind (their frames are skipped, not unwound).  -close_fd_mask=2: the
  # program's own messages go nowhere, libFuzzer's and the sanitizers'
  # reports still show.
  if ! "$build/tests/fuzz/fuzz_$target" -fork=1 -ignore_timeouts=0 -ignore_ooms=0 \
      -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=1024 -close_fd_mask=2 \
      -artifact_prefix="$build/artifacts/$target-" "$work" 2>&1 | tail -n 40; then
    echo "fuzz: fuzz_$target FAILED (reproducer in $build/artifacts/)"
    exit 1
  fi
done
echo "fuzz: PASSED (${targets[*]}, $seconds s each)"
