#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# header_warnings_test.sh INCLUDE_DIR...
# Compiles each installed header alone, with -Wall -Wextra -Wpedantic
# -Wnon-virtual-dtor as errors, in g++ and clang at C++17, the standard that
# RyXlate::RyXlate declares. A compiler that is not installed (a package
# build has only its own) is skipped with a message; the test then ends with
# status 77, which CTest reports as skipped when nothing failed.
set -euo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/ryxlate-headers-XXXXXX")
trap 'rm -rf "$work"' EXIT
includes=()
for dir in "$@"; do includes+=("-I$dir"); done
status=0 compilers=() missing=()
for cxx in g++ clang++; do
  if command -v "$cxx" >/dev/null; then compilers+=("$cxx"); else missing+=("$cxx"); fi
done
for header in RyXlate.h RyXlateRef.h RyXlateVersion.h ryi18n.h; do
  printf '#include <%s>\n' "$header" >"$work/use.cpp"
  for cxx in "${compilers[@]}"; do
    if ! "$cxx" -std=c++17 -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Werror \
         -fsyntax-only "${includes[@]}" "$work/use.cpp"; then
      echo "$header is not clean under $cxx" >&2
      status=1
    fi
  done
done
if [ "$status" = 0 ] && [ "${#missing[@]}" -gt 0 ]; then
  echo "skipped under ${missing[*]}: not installed" >&2
  exit 77
fi
exit "$status"
