#!/usr/bin/env bash
# Builds the release preset and brings a simulated switch up.
# Options are passed to the demo host: --variant VK|ORVEN|VN --asics N
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zemra_demo all
build/release/bin/zemra_demo "$@"
