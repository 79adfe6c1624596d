#!/usr/bin/env bash
# Prints the largest stack frames of the driver's functions on the 32-bit ARM
# target at -O2: the cross build (build/arm-stack) compiles the driver with
# -fstack-usage, and the .su files it leaves beside the objects are sorted by
# frame size.
#   scripts/stack_frames.sh [count] [jobs]     (default: 25 frames, 2 jobs)
# Installs the cross compiler where it is missing (scripts/setup.sh arm).
# Each line: bytes, qualifier (static / dynamic / bounded), function, file:line.
# The summary counts the functions with frames of 1 KB and of 8 KB or more.
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-25}
jobs=${2:-2}
dir=build/arm-stack
scripts/setup.sh arm
cmake -S . -B "$dir" -G Ninja --toolchain cmake/toolchain-armhf.cmake -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG -fstack-usage" -DZEMRA_TESTS=OFF -DZEMRA_BENCH=OFF >/dev/null
targets=$(ninja -C "$dir" -t targets all | grep -oE '^tev_(common|VK_obj|ORVEN_obj|VN_obj):' | tr -d : | sort -u)
cmake --build "$dir" -j "$jobs" --target $targets >/dev/null

# A .su line: "<file>:<line>:<col>:<function>\t<bytes>\t<qualifier>".
find "$dir/driver" -name '*.su' -print0 | xargs -0 cat | awk -F'\t' '
  { n = split($1, p, ":"); fn = p[4]; for (i = 5; i <= n; ++i) fn = fn ":" p[i]
    printf "%d\t%s\t%s\t%s:%s\n", $2, $3, fn, p[1], p[2] }' |
  sed "s#$PWD/##" | sort -t$'\t' -k1,1nr -k3,3 | uniq >"$dir/stack_frames.txt"
head -n "$count" "$dir/stack_frames.txt" | awk -F'\t' '{ printf "%8d  %-8s %s  (%s)\n", $1, $2, $3, $4 }'
awk -F'\t' '$1 >= 1024 { k++ } $1 >= 8192 { e++ } END {
  printf "%d functions; %d with frames of 1 KB or more, %d of 8 KB or more\n", NR, k, e }' "$dir/stack_frames.txt"
