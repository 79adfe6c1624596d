#!/usr/bin/env bash
# Builds the release preset and brings a simulated switch up: without options
# the whole VK switch (board 827, device id 1135, every port and PHY); options
# are passed to the demo host: --variant ORVEN or --variant VN brings that
# variant's switch up the same way (board 128, device id 1170; board 12,
# device id 1069), --variant VK|ORVEN|VN --asics N brings up the ASICs alone,
# --device-id N names another device id. The exit status is non-zero when a
# step failed.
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
