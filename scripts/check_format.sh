#!/usr/bin/env bash
# Checks the formatting of the C and C++ lines a change touches (the tree is
# not reformatted as a whole): .clang-format, with the clang-format version
# scripts/setup.sh installs. The change is what the checkout holds beyond its
# merge base with main; on main itself (or where main is unknown) the last
# commit. Uncommitted edits count too. ZEMRA_FORMAT_BASE=<commit> names the
# base instead. Prints the fix as a diff and fails where a line is off.
set -euo pipefail
cd "$(dirname "$0")/.."
version=14
formatter=git-clang-format-$version
if ! command -v "$formatter" >/dev/null; then
  echo "check_format: $formatter is missing (scripts/setup.sh installs it)" >&2
  exit 2
fi
if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "check_format: not a git checkout; nothing to compare"
  exit 0
fi

base=${ZEMRA_FORMAT_BASE:-}
if [ -z "$base" ]; then
  head=$(git rev-parse HEAD)
  for main in origin/main main; do
    if git rev-parse --verify -q "$main^{commit}" >/dev/null; then
      base=$(git merge-base HEAD "$main" || true)
      break
    fi
  done
  # On main (or beside it), the last commit is the change.
  if [ -z "$base" ] || [ "$base" = "$head" ]; then
    base=$(git rev-parse --verify -q HEAD~1 || true)
  fi
fi
if [ -z "$base" ]; then
  echo "check_format: no earlier commit to compare with (a shallow clone?); nothing to check"
  exit 0
fi

if ! git rev-parse --verify -q "$base^{commit}" >/dev/null; then
  echo "check_format: $base names no commit" >&2
  exit 2
fi

# The formatter's exit status does not tell a diff from none: its output does.
rc=0
out=$("$formatter" --binary "clang-format-$version" --extensions c,cc,cpp,h,hpp --diff "$base" 2>&1) || rc=$?
since="since $(git rev-parse --short "$base")"
if [ "$rc" -ne 0 ]; then
  printf 'check_format: %s\n' "$out" >&2
  exit 2
fi
if grep -q '^diff --git' <<<"$out"; then
  printf '%s\n' "$out"
  echo "check_format: lines changed $since are not formatted;" \
    "'$formatter --binary clang-format-$version $base' fixes them" >&2
  exit 1
fi
echo "check_format: the lines changed $since are formatted"
