#!/bin/sh
# Checks the operations a variant library replaces: each is defined strongly by
# the library's own objects and at most weakly by the common body.
# Usage: check_replaced.sh <nm> <names> <own objects> <common objects>
# (each list '|'-separated). One nm run per side and sorted-list joins: linear
# in the number of symbols.
set -eu
nm=$1
names=$2
own=$3
common=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The defined symbols of some objects whose kind is one of $2, sorted.
defined() {
  objects=$1
  kinds=$2
  old_ifs=$IFS
  IFS='|'
  # shellcheck disable=SC2086
  set -- $objects
  IFS=$old_ifs
  [ $# -gt 0 ] || return 0
  "$nm" --defined-only "$@" | awk -v kinds="$kinds" 'NF >= 3 && index(kinds, $(NF-1)) { print $NF }' | LC_ALL=C sort -u
}

printf '%s\n' "$names" | tr '|' '\n' | sed '/^$/d' | LC_ALL=C sort -u >"$tmp/names"
defined "$own" T >"$tmp/own"
defined "$common" TDBR >"$tmp/common"

LC_ALL=C comm -23 "$tmp/names" "$tmp/own" | sed 's/$/ is not defined by the variant'"'"'s own sources/' >"$tmp/faults"
LC_ALL=C comm -12 "$tmp/names" "$tmp/common" |
  sed 's/$/ is defined strongly by the common body (mark it TEV_REPLACEABLE)/' >>"$tmp/faults"
if [ -s "$tmp/faults" ]; then
  echo "replaced operations:"
  sed 's/^/  /' "$tmp/faults"
  exit 1
fi
echo "$(wc -l <"$tmp/names") replaced operations defined by the variant over a weak common body"
