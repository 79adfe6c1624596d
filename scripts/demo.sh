#!/usr/bin/env bash
# Builds what the demo needs (release preset) and brings a simulated switch
# up: without options the whole VK switch (board 827, device id 1135, every
# port, stack lane and PHY); options are passed to the demo host: --variant
# ORVEN or --variant VN brings that variant's switch up the same way (board
# 128, device id 1170; board 12, device id 1069), --asics N (1 to 4) brings
# up the variant's ASICs alone (same device ids and boards), --device-id N
# names another device id. The exit status is non-zero when a step failed,
# 2 for a bad option; -h or --help prints the usage (exit 0).
set -euo pipefail
cd "$(dirname "$0")/.."
# usage <exit status>: to stdout when asked for, to stderr after a bad option.
usage() {
  local text="usage: $0 [--switch] [--variant VK|ORVEN|VN] [--device-id N] | [--variant VK|ORVEN|VN] [--device-id N] --asics 1..4"
  if [ "$1" -eq 0 ]; then echo "$text"; else echo "$text" >&2; fi
  exit "$1"
}
# The option names, each with its value, before anything is built; the demo
# host judges the values (forms, ranges, combinations, repeats) and says what
# is wrong with them.
args=("$@")
i=0
while [ $i -lt ${#args[@]} ]; do
  case "${args[$i]}" in
    -h | --help) usage 0 ;;
    --switch) ;;
    --variant | --asics | --device-id)
      i=$((i + 1))
      [ $i -lt ${#args[@]} ] || usage 2
      ;;
    *) usage 2 ;;
  esac
  i=$((i + 1))
done
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zemra_demo
exec build/release/bin/zemra_demo "$@"
