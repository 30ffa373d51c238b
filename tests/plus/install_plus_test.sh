#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# install_plus_test.sh BUILD_DIR SOURCE_DIR CXX [SANITIZERS]
# Installs the build into a temporary prefix and builds install_host/ against
# the installed companion library with CMake (RyXlate::Plus) and with
# pkg-config (ryxlate-plus), then runs both hosts on a small resource tree.
set -euo pipefail
build=$1 here=$2 cxx=$3 sanitize=${4:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/ryxlate-plus-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
flags=""
if [ -n "$sanitize" ]; then flags="-fsanitize=$sanitize"; fi

fail() { echo "plus install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
[ -e "$prefix/include/RyXlate/RyXlatePlus.h" ] || fail "missing RyXlatePlus.h"
libdir=$(dirname "$(find "$prefix" -name 'libRyXlatePlus.so' | head -n1)")
[ -n "$libdir" ] && [ -e "$libdir/libRyXlatePlus.so.1" ] || fail "library not installed"
[ -e "$libdir/pkgconfig/ryxlate-plus.pc" ] || fail "no pkg-config file"

mkdir -p "$work/root/resources"
printf 'files[one]=%%0 plik\nfiles[few]=%%0 pliki\nfiles[many]=%%0 plikow\n' \
  >"$work/root/resources/Host_pl.properties"
printf 'Title=Files\n' >"$work/root/resources/Host.properties"
expected='1: x plik
3: x pliki
5: x plikow
Files <- default bundle: bundle Host (no locale)'

check_host() {
  local exe=$1 out
  out=$(cd "$work/root" && env -u LD_LIBRARY_PATH QALO_XLATE_ROOT="$work/root" "$exe") \
    || fail "$exe failed: $out"
  [ "$out" = "$expected" ] || fail "$exe printed: $out"
}

cmake -S "$here/install_host" -B "$work/build-cmake" -G Ninja \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$work/build-cmake" >/dev/null
check_host "$work/build-cmake/plus_host"

export PKG_CONFIG_PATH="$libdir/pkgconfig"
pkg-config --exists ryxlate-plus || fail "pkg-config does not know ryxlate-plus"
# shellcheck disable=SC2046
"$cxx" -std=c++17 $flags "$here/install_host/host.cpp" -o "$work/host-pc" \
  $(pkg-config --cflags ryxlate-plus) $(pkg-config --libs ryxlate-plus) -pthread \
  -Wl,-rpath,"$libdir"
check_host "$work/host-pc"
echo "plus install test: fine"
