#!/usr/bin/env bash
# Builds everything with the sanitizer preset and runs every test, then builds
# for the 32-bit ARM target and runs the tests again under qemu-user.
# ZEMRA_SKIP_ARM=1 skips the ARM half.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
if [ "${ZEMRA_SKIP_ARM:-0}" = 1 ]; then scripts/setup.sh; else scripts/setup.sh arm; fi

cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs" "$@"

if [ "${ZEMRA_SKIP_ARM:-0}" != 1 ]; then
  cmake --preset arm >/dev/null
  cmake --build --preset arm -j "$jobs"
  ctest --preset arm -j "$jobs" "$@"
fi
