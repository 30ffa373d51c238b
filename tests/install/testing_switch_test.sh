#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# testing_switch_test.sh SOURCE_DIR
# Configures the project in temporary build directories: with BUILD_TESTING
# or RYXLATE_BUILD_TESTS off it defines no test at all, with both on it has
# the suites.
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
for switch in -DBUILD_TESTING=OFF -DRYXLATE_BUILD_TESTS=OFF; do
  count=$(tests_of "$work/off${switch%%=*}" "$switch")
  if [ "${count:-0}" != 0 ]; then
    echo "$switch: $count tests defined" >&2
    status=1
  fi
done
count=$(tests_of "$work/on")
if [ "${count:-0}" = 0 ]; then
  echo "default configuration defines no tests" >&2
  status=1
fi
exit "$status"
