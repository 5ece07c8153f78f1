#!/usr/bin/env bash
# Build and test every preset: default and asan are built with -Werror and run
# every unit and end-to-end test; windows is cross-compiled, and windows-tests
# cross-compiles the unit tests and runs them and every end-to-end case under
# Wine; the fuzz targets run briefly on their seed corpora.
# Stops at the first failing step with a non-zero status.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 2

jobs="${QORMAKE_TEST_JOBS:-2}"
start=$SECONDS
passed=()
counts=()

# step NAME COMMAND...: run one step, or print the summary and stop.
step() {
  local name=$1 begin=$SECONDS
  shift
  echo "==> $name: $*"
  if ! "$@"; then
    echo "test-all: FAILED at '$name' after $((SECONDS - start)) s" \
         "(passed before it: ${passed[*]:-nothing})"
    exit 1
  fi
  passed+=("[$name $((SECONDS - begin))s]")
}

# run_tests PRESET [CTEST-ARGS...]: every test of the preset, two at a time.
run_tests() {
  local log="build/$1/test-all-ctest.log"
  ctest --preset "$@" -j "$jobs" --output-on-failure --no-tests=error 2>&1 | tee "$log"
  local status=$?
  counts+=("$1: $(grep -Eo 'tests failed out of [0-9]+' "$log" | grep -Eo '[0-9]+$' || echo '?') tests")
  return $status
}

# Layout first: every source as .clang-format lays it out.
step "format" bash scripts/format.sh
for preset in default asan; do
  step "$preset configure" cmake --preset "$preset" -DQORMAKE_WERROR=ON
  step "$preset build" cmake --build --preset "$preset"
  step "$preset tests" run_tests "$preset"
done
step "windows configure" cmake --preset windows -DQORMAKE_WERROR=ON
step "windows build" cmake --build --preset windows
# The Windows tests under Wine (a private prefix and wineserver, see
# tests/CMakeLists.txt); cases for POSIX only are reported as skipped.
step "windows-tests configure" cmake --preset windows-tests -DQORMAKE_WERROR=ON
step "windows-tests build" cmake --build --preset windows-tests
# Wine now and then refuses a process start (CreateProcess fails with
# ERROR_INTERNAL_ERROR, 1359) when many processes run at once, as in the
# 70-job case; a failed test gets one more run, and the log keeps both.
step "windows-tests tests" run_tests windows-tests --repeat until-pass:2
# The fuzz targets: a short run of each on its seed corpus (a crash fails).
step "fuzz configure" cmake --preset fuzz -DQORMAKE_WERROR=ON
step "fuzz build" cmake --build --preset fuzz
step "fuzz smoke" bash tests/fuzz/run.sh "${QORMAKE_FUZZ_SECONDS:-30}"

summary=$(printf '%s, ' "${counts[@]}")
echo "test-all: PASSED in $((SECONDS - start)) s (${summary}fuzz: ${QORMAKE_FUZZ_SECONDS:-30} s per target)"
