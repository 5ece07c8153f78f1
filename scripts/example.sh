#!/usr/bin/env bash
# Build qormake with the default preset and run it in examples/hello.
# Arguments go to qormake; without any it prints its version (-v) for now.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cmake --preset default
cmake --build --preset default
if [ "$#" -eq 0 ]; then
  set -- -v
fi
cd examples/hello
exec ../../build/default/qormake "$@"
