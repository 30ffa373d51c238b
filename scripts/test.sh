#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite:
#   1. the g++ build and its CTest suite (unit, process, tool, install and
#      fuzz-corpus replay tests);
#   2. the Debian packages: built with scripts/package-deb.sh into build-deb/,
#      checked by lintian (no error, no warning), then extracted and used to
#      build and run the example host (tests/install/deb_host_test.sh);
#   3. the same suite built with clang under ASan+UBSan and under TSan;
#   4. every fuzz target for a short bounded time.
# RYX_QUICK=1 runs step 1 only. RYX_FUZZ_SECONDS sets step 4's time per target.
# RYX_JOBS sets the parallelism of step 1's ctest (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build="${RYX_BUILD_DIR:-build}"
# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRYXLATE_WERROR=ON \
  ${RYX_CMAKE_ARGS:-}
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "${RYX_JOBS:-$(nproc)}" --timeout 600
if [ "${RYX_QUICK:-0}" = 1 ]; then exit 0; fi
mkdir -p build-deb
scripts/package-deb.sh build-deb >build-deb/package.log 2>&1 ||
  { tail -40 build-deb/package.log >&2; exit 1; }
lintian --fail-on error,warning --display-info build-deb/*.changes
tests/install/deb_host_test.sh build-deb .
scripts/test-sanitizers.sh
scripts/fuzz.sh "${RYX_FUZZ_SECONDS:-15}"
