#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the whole test suite with clang twice, under ASan+UBSan (LeakSanitizer
# included) and under ThreadSanitizer, in separate build directories, and runs
# ctest in each. Exits non-zero when a build or a test fails.
#
#   scripts/test-sanitizers.sh                 # both
#   scripts/test-sanitizers.sh asan            # only ASan+UBSan
#   scripts/test-sanitizers.sh tsan            # only TSan
#   RYX_SAN_JOBS=4 scripts/test-sanitizers.sh  # parallelism (default: nproc)
#
# Build directories: build-asan/ and build-tsan/ (RYX_SAN_BUILD_PREFIX to move
# them). Each run takes a few minutes on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs="${RYX_SAN_JOBS:-$(nproc)}"
prefix="${RYX_SAN_BUILD_PREFIX:-build}"
which=("$@")
if [ "${#which[@]}" -eq 0 ]; then which=(asan tsan); fi


# Every finding is fatal; leaks are reported at exit.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

status=0
for kind in "${which[@]}"; do
  case "$kind" in
    asan) sanitize="address,undefined" ;;
    tsan) sanitize="thread" ;;
    *) echo "test-sanitizers: unknown kind $kind (asan or tsan)" >&2; exit 2 ;;
  esac
  build="$prefix-$kind"
  echo "== $kind: configuring $build"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DRYXLATE_SANITIZE="$sanitize" \
    -DRYXLATE_WERROR=ON \
    >/dev/null
  echo "== $kind: building"
  cmake --build "$build" -j "$jobs"
  echo "== $kind: testing"
  start=$SECONDS
  if ! ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600; then
    status=1
  fi
  echo "== $kind: ctest took $((SECONDS - start)) s"
done
exit "$status"
