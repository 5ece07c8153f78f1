#!/usr/bin/env bash
# Checks or applies the house style (.clang-format) on every tracked C and
# C++ source.
#   scripts/format.sh          check: list the files whose layout differs
#                              and exit 1; exit 0 when none does
#   scripts/format.sh --apply  rewrite those files in place
# The formatter is clang-format 14 (clang-format-14, else clang-format);
# the output of other versions differs in details.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 2

mode=check
case "${1:-}" in
  "") ;;
  --apply) mode=apply ;;
  *) echo "usage: scripts/format.sh [--apply]" >&2; exit 2 ;;
esac

formatter=$(command -v clang-format-14 || command -v clang-format) || {
  echo "format.sh: clang-format is not installed" >&2
  exit 2
}

files=()
while IFS= read -r -d '' file; do files+=("$file"); done < <(git ls-files -z -- '*.cpp' '*.h' '*.c')
if [ ${#files[@]} -eq 0 ]; then
  echo "format.sh: no sources found" >&2
  exit 2
fi

if [ "$mode" = apply ]; then
  "$formatter" -i --style=file -- "${files[@]}" || exit 2
  exit 0
fi

# --dry-run reports each differing place as "FILE:LINE:COL: warning: ...".
report=$("$formatter" --dry-run --style=file -- "${files[@]}" 2>&1)
status=$?
differing=$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: .*\[-Wclang-format-violations\]$/\1/p' |
            sort -u)
if [ $status -ne 0 ] && [ -z "$differing" ]; then
  printf '%s\n' "$report" >&2
  exit 2
fi
if [ -n "$differing" ]; then
  echo "format.sh: these files differ from the house style (scripts/format.sh --apply rewrites them):"
  printf '%s\n' "$differing"
  exit 1
fi
exit 0
