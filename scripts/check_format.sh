#!/usr/bin/env bash
# Checks the formatting of every C and C++ file the checkout tracks, committed
# or not: .clang-format, with the clang-format version scripts/setup.sh
# installs (a folder's own .clang-format may turn formatting off, as for
# expected generator output). Lists the files that are off and fails; the fix
# is `scripts/check_format.sh --fix`.
set -euo pipefail
cd "$(dirname "$0")/.."
version=14
formatter=clang-format-$version
if ! command -v "$formatter" >/dev/null; then
  echo "check_format: $formatter is missing (scripts/setup.sh installs it)" >&2
  exit 2
fi
if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "check_format: not a git checkout; nothing to check"
  exit 0
fi

sources() { git ls-files -z --cached --others --exclude-standard '*.c' '*.cc' '*.cpp' '*.h' '*.hpp'; }
jobs=$(nproc)
if [ "${1:-}" = "--fix" ]; then
  sources | xargs -0 -r -P "$jobs" -n 40 "$formatter" -i
  echo "check_format: the tree is formatted"
  exit 0
fi

# --dry-run names every line that is off on standard error.
rc=0
out=$(sources | xargs -0 -r -P "$jobs" -n 40 "$formatter" --dry-run --Werror 2>&1) || rc=$?
if [ "$rc" -ne 0 ] || [ -n "$out" ]; then
  files=$(grep -oE '^[^:]+\.(c|cc|cpp|h|hpp):[0-9]+:[0-9]+: (error|warning)' <<<"$out" | cut -d: -f1 | sort -u)
  if [ -z "$files" ]; then
    printf 'check_format: %s\n' "$out" >&2
    exit 2
  fi
  printf '%s\n' "$files"
  echo "check_format: these files are not formatted; 'scripts/check_format.sh --fix' formats them" >&2
  exit 1
fi
echo "check_format: every C and C++ file is formatted"
