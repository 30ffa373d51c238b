#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Checks that the C++ sources of the formatted directories are as
# clang-format (.clang-format) writes them; lists every file that is not.
#
#   scripts/check-format.sh          # check
#   scripts/check-format.sh --fix    # rewrite those files in place
#
# Every directory of C++ sources: the library, its public headers, the
# platform layer, the tool, the tests, the fuzz targets, the benchmarks and
# the example host. The guides' inputs (examples/docs/) are shown as they are
# written, and left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
dirs=(include platform src tools tests fuzz bench examples plus)
mapfile -t files < <(git ls-files -- "${dirs[@]/%//*.h}" "${dirs[@]/%//*.cpp}" \
                       ':(exclude)examples/docs/*')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
status=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "check-format: $f is not formatted (scripts/check-format.sh --fix)" >&2
    status=1
  fi
done
exit "$status"
