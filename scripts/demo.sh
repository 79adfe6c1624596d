#!/usr/bin/env bash
# Builds the release preset and brings a simulated switch up: without options
# the whole VK switch (board 827, device id 1135, every port and PHY); options
# are passed to the demo host: --variant VK|ORVEN|VN --asics N brings up the
# ASICs alone, --switch [--device-id N] the VK switch.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zemra_demo all
if [ $# -eq 0 ]; then
  set -- --switch
fi
# The board configuration opens its board-support library by name.
LD_LIBRARY_PATH="$PWD/build/release/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" build/release/bin/zemra_demo "$@"
