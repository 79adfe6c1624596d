#!/usr/bin/env bash
# Checks the formatting of every C and C++ file (scripts/check_format.sh), then
# builds and tests the project in three legs:
#   1. sanitizers: the debug preset (AddressSanitizer + UBSan), every test, the
#      fuzz targets' corpus replays included;
#   2. threads: the tsan preset, the test cases labelled "threads" (those that
#      start threads) under ThreadSanitizer; a data race fails the leg;
#   3. ARM: the 32-bit ARM hard-float cross build, every test under qemu-user.
# ZEMRA_SKIP_TSAN=1 skips the threads leg, ZEMRA_SKIP_ARM=1 the ARM leg.
# Arguments go to every ctest run (e.g. -R <pattern>).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
sets=()
[ "${ZEMRA_SKIP_ARM:-0}" = 1 ] || sets+=(arm)
scripts/setup.sh "${sets[@]}"
scripts/check_format.sh

# Each leg's build and test time (wall clock), printed at the end with the CPU
# time of the whole run.
timings=()
leg_timing=""
# timed <step> <command...>: runs the command and notes its wall time.
timed() {
  local step=$1 start=$SECONDS
  shift
  "$@"
  leg_timing+="${leg_timing:+, }$step $((SECONDS - start)) s"
}
leg_done() {
  timings+=("$1: $leg_timing")
  leg_timing=""
}
# The user and system CPU time of everything the run started (what `times`
# reports for the shell's children), in minutes.
cpu_time() {
  local file
  file=$(mktemp)
  times >"$file"
  awk 'NR == 2 {
         for (i = 1; i <= 2; i++) { split($i, t, "m"); sub("s", "", t[2]); m[i] = t[1] + t[2] / 60 }
         printf "CPU time: %.1f min (user %.1f, system %.1f)\n", m[1] + m[2], m[1], m[2]
       }' "$file"
  rm -f "$file"
}
# The ten costliest ctest entries of a build (seconds, as ctest last measured
# them), to see where a leg's time goes.
slowest() {
  local cost="build/$1/Testing/Temporary/CTestCostData.txt"
  [ -f "$cost" ] || return 0
  echo "slowest entries ($1):"
  awk '/^---/ { exit } NF == 3 { printf "  %8.2f s  %s\n", $3, $1 }' "$cost" | sort -rn | head -10
}

cmake --preset debug >/dev/null
timed build cmake --build --preset debug -j "$jobs"
timed tests ctest --preset debug -j "$jobs" "$@"
leg_done sanitizers
slowest debug

if [ "${ZEMRA_SKIP_TSAN:-0}" != 1 ]; then
  cmake --preset tsan >/dev/null
  timed build cmake --build --preset tsan -j "$jobs" --target zemra_threaded_tests
  # The sanitizer runtime of g++ 12 needs the classic address-space layout;
  # kernels that randomise mmap with more than 28 bits break it, so run the
  # tests without randomisation there.
  run=()
  if [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 28)" -gt 28 ]; then
    run=(setarch "$(uname -m)" -R)
  fi
  # Without a narrowing argument, an empty label is a mistake, not a pass.
  none=(--no-tests=error)
  [ $# -eq 0 ] || none=()
  timed tests "${run[@]}" ctest --preset tsan -j "$jobs" -L threads "${none[@]}" "$@"
  leg_done threads
  slowest tsan
fi

if [ "${ZEMRA_SKIP_ARM:-0}" != 1 ]; then
  cmake --preset arm >/dev/null
  timed build cmake --build --preset arm -j "$jobs"
  timed tests ctest --preset arm -j "$jobs" "$@"
  leg_done arm
  slowest arm
fi
printf 'leg time: %s\n' "${timings[@]}"
echo "whole run: $SECONDS s"
cpu_time
