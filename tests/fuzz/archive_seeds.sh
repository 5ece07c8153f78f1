#!/usr/bin/env bash
# Writes the seed archives of fuzz_archive into tests/fuzz/corpus/archive/
# with binutils' ar (short names, a long-name table, a symbol index, real
# and zero dates) and by hand for the forms ar does not write here (names
# after the header, an empty archive, a damaged header).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
out="$PWD/corpus/archive"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'one\n' > a.o
printf 'two two\n' > b.o
printf 'odd' > c.o
printf 'long one\n' > a_member_name_longer_than_fifteen.o
printf 'long two\n' > another_quite_long_member_name.c
printf 'int f(void) { return 1; }\n' > f.c
cc -c f.c -o f.o

ar rcU "$out/short.a" a.o b.o c.o
ar rcD "$out/zero-dates.a" a.o b.o
ar rcU "$out/long-names.a" a.o a_member_name_longer_than_fifteen.o another_quite_long_member_name.c
ar rcsU "$out/symbol-index.a" f.o a.o
printf '!<arch>\n' > "$out/empty.a"

# A member whose name follows its header ("#1/LENGTH"), the length counted
# in the member's size.
header() {  # name date size
  printf '%-16s%-12s%-6s%-6s%-8s%-10s`\n' "$1" "$2" 0 0 644 "$3"
}
{
  printf '!<arch>\n'
  header '#1/20' 1700000000 24
  printf 'a_name_after_header\0one\n'
  header 'b.o/' 1700000001 4
  printf 'two\n'
} > "$out/names-after-header.a"

# The table's second name referenced past its end: not a valid archive.
{
  printf '!<arch>\n'
  header '//' 0 8
  printf 'x.o/\ny/\n'
  header '/99' 1700000000 2
  printf 'z\n'
} > "$out/bad-name-offset.a"
