#!/bin/sh
# Checks that every exported name can be found where it is made: each name of
# the libraries' export lists occurs whole in a source or table file of the
# tree (not a test, not an export list). A name pasted together by a macro or
# a build script fails; the failure lists the names.
# Usage: check_export_names.sh <source root> <binary dir> <joined export lists...>
set -eu
root=$1
bin=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$@" | LC_ALL=C sort -u >"$tmp/names"
find "$root" \( -name .git -o -path "$root/build" -o -path "$bin" -o -name tests \) -prune -o -type f \
  \( -name '*.cpp' -o -name '*.c' -o -name '*.h' -o -name '*.def' -o -name '*.rule' -o -name '*.edits' \
  -o -name '*.stubs' \) -print >"$tmp/files"
tr '\n' '\0' <"$tmp/files" | xargs -0 grep -ohwF -f "$tmp/names" | LC_ALL=C sort -u >"$tmp/found" || true
LC_ALL=C comm -23 "$tmp/names" "$tmp/found" >"$tmp/missing"
if [ -s "$tmp/missing" ]; then
  echo "$(wc -l <"$tmp/missing") exported names occur whole in no source or table file:"
  cat "$tmp/missing"
  exit 1
fi
echo "$(wc -l <"$tmp/names") exported names, each found whole in a source or table file"
