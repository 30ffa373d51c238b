#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# install_test.sh BUILD_DIR SOURCE_DIR CXX [SANITIZERS]
# Installs the build into a temporary prefix, builds examples/host.cpp
# against the installed package with CMake (find_package) and with
# pkg-config, runs both hosts and the installed tool on the examples, and
# then removes the install again with the uninstall target.
set -euo pipefail
build=$1 source=$2 cxx=$3 sanitize=${4:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/ryxlate-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
flags=""
if [ -n "$sanitize" ]; then flags="-fsanitize=$sanitize"; fi

fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in include/RyXlate/RyXlate.h include/RyXlate/RyXlateRef.h include/RyXlate/ryi18n.h \
         include/RyXlate/RyXlateVersion.h bin/ryxlate share/man/man1/ryxlate.1 \
         share/man/man3/libryxlate.3 share/bash-completion/completions/ryxlate; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
libdir=$(dirname "$(find "$prefix" -name 'libRyXlate.so' | head -n1)")
[ -n "$libdir" ] && [ -e "$libdir/libryi18n.so" ] || fail "libraries not installed"
[ -e "$libdir/cmake/RyXlate/RyXlateConfig.cmake" ] || fail "no CMake package"
[ -e "$libdir/pkgconfig/ryxlate.pc" ] || fail "no pkg-config file"
# Hosts get the language standard of the headers from the CMake package.
grep -q 'INTERFACE_COMPILE_FEATURES "cxx_std_17"' "$libdir/cmake/RyXlate/RyXlateTargets.cmake" \
  || fail "RyXlate::RyXlate does not declare cxx_std_17"

cp -r "$source/examples" "$work/examples"

check_host() {
  local exe=$1
  local out
  # The copy of the examples, so that the library's log stays out of the
  # source tree.
  out=$(env -u LD_LIBRARY_PATH QALO_XLATE_ROOT="$work/examples" "$exe") \
    || fail "$exe failed: $out"
  grep -qx 'fr-CA: Bonjour / Bienvenue, Luc! Vous avez 4 nouveaux courriels.' <<<"$out" \
    || fail "$exe: unexpected output: $out"
  grep -qx 'de-AT: Grüß Gott / Willkommen, Sepp! Sie haben 7 neue Nachrichten.' <<<"$out" \
    || fail "$exe: unexpected output: $out"
}

cmake -S "$work/examples" -B "$work/build-cmake" -G Ninja \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$work/build-cmake" >/dev/null
check_host "$work/build-cmake/host"

# pkg-config consumer.
export PKG_CONFIG_PATH="$libdir/pkgconfig"
pkg-config --exists ryxlate || fail "pkg-config does not know ryxlate"
# shellcheck disable=SC2046
"$cxx" -std=c++17 $flags "$work/examples/host.cpp" -o "$work/host-pc" \
  $(pkg-config --cflags ryxlate) $(pkg-config --libs ryxlate) -pthread \
  -Wl,-rpath,"$libdir"
check_host "$work/host-pc"

# The installed tool runs from its own place and finds its libraries.
out=$(env -u LD_LIBRARY_PATH "$prefix/bin/ryxlate" get \
  --resources "$work/examples/resources" MyApp fr_BE Greeting) \
  || fail "installed tool failed: $out"
[ "$out" = "Greeting=Bonjour" ] || fail "installed tool printed: $out"
# The uninstall target removes every installed file and the directories
# left empty, but not the prefix.
cmake --build "$build" --target uninstall >/dev/null
left=$(find "$prefix" -mindepth 1)
[ -z "$left" ] || fail "left after uninstall: $left"
[ -d "$prefix" ] || fail "the uninstall removed the prefix itself"
echo "install test: fine"
