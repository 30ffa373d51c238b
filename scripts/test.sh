#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Sets up, builds and runs the whole test suite:
#   1. the format check (scripts/check-format.sh);
#   2. the g++ build and its CTest suite (unit, process, tool, install and
#      fuzz-corpus replay tests), warnings as errors;
#   3. a clang build of the library and the tool that checks the lock
#      annotations (-Wthread-safety -Werror=thread-safety);
#   4. the Debian packages: built with scripts/package-deb.sh into build-deb/,
#      checked by lintian (no error, no warning), then extracted and used to
#      build and run the example host (tests/install/deb_host_test.sh);
#   5. the whole suite built with clang under ASan+UBSan and under TSan (these
#      builds check the lock annotations of the tests too);
#   6. every fuzz target for a short bounded time;
#   7. with RYX_RELEASE=1 (the release run): the packages built twice, at two
#      places and three days apart, and compared bit for bit
#      (scripts/reproducible-check.sh), and built, tested and checked by
#      autopkgtest in a clean chroot (scripts/release-check.sh).
# RYX_QUICK=1 runs steps 1 to 3 only. RYX_FUZZ_SECONDS sets step 6's time per
# target. RYX_JOBS sets the parallelism of step 2's ctest (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
build="${RYX_BUILD_DIR:-build}"
# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRYXLATE_WERROR=ON \
  ${RYX_CMAKE_ARGS:-}
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "${RYX_JOBS:-$(nproc)}" --timeout 600
# With RYXLATE_WERROR, clang turns every thread-safety warning into an error.
cmake -S . -B "$build-clang" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DRYXLATE_WERROR=ON -DBUILD_TESTING=OFF \
  >/dev/null
cmake --build "$build-clang"
if [ "${RYX_QUICK:-0}" = 1 ]; then exit 0; fi
mkdir -p build-deb
scripts/package-deb.sh build-deb >build-deb/package.log 2>&1 ||
  { tail -40 build-deb/package.log >&2; exit 1; }
lintian --fail-on error,warning --display-info build-deb/*.changes
tests/install/deb_host_test.sh build-deb .
scripts/test-sanitizers.sh
scripts/fuzz.sh "${RYX_FUZZ_SECONDS:-15}"
if [ "${RYX_RELEASE:-0}" = 1 ]; then
  scripts/reproducible-check.sh build-repro
  scripts/release-check.sh build-release
fi
