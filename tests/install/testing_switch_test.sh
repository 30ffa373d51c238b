#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# testing_switch_test.sh SOURCE_DIR
# Configures the project in temporary build directories: with BUILD_TESTING
# off it defines no test at all, by default it has the suites.
set -euo pipefail
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/ryxlate-switch-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
tests_of() {
  local build=$1
  shift
  cmake -S "$source" -B "$build" -G Ninja "$@" >/dev/null
  ctest --test-dir "$build" -N 2>/dev/null | sed -n 's/^Total Tests: //p'
}
count=$(tests_of "$work/off" -DBUILD_TESTING=OFF)
if [ "${count:-0}" != 0 ]; then
  echo "-DBUILD_TESTING=OFF: $count tests defined" >&2
  status=1
fi
count=$(tests_of "$work/on")
if [ "${count:-0}" = 0 ]; then
  echo "default configuration defines no tests" >&2
  status=1
fi
exit "$status"
