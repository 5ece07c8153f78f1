#!/usr/bin/env bash
# Build the qormake program (not its tests) with the default preset, build
# examples/hello with it and run the program it made.  Arguments go to
# qormake instead (e.g. `clean`).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cmake --preset default
cmake --build --preset default --target qormake
cd examples/hello
if [ "$#" -ne 0 ]; then
  exec ../../build/default/qormake "$@"
fi
../../build/default/qormake
./hello
