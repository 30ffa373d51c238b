#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite:
#   1. the g++ build and its CTest suite (unit, process, tool, install and
#      fuzz-corpus replay tests);
#   2. the same suite built with clang under ASan+UBSan and under TSan;
#   3. every fuzz target for a short bounded time.
# RYX_QUICK=1 runs step 1 only. RYX_FUZZ_SECONDS sets step 3's time per target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build="${RYX_BUILD_DIR:-build}"
# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${RYX_CMAKE_ARGS:-}
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600
if [ "${RYX_QUICK:-0}" = 1 ]; then exit 0; fi
scripts/test-sanitizers.sh
scripts/fuzz.sh "${RYX_FUZZ_SECONDS:-15}"
