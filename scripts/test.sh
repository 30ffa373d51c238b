#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite.
#   scripts/test.sh            # the normal build
#   RYX_BUILD_DIR=... RYX_CMAKE_ARGS="-DRYXLATE_SANITIZE=thread" scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build="${RYX_BUILD_DIR:-build}"
# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${RYX_CMAKE_ARGS:-}
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600
