#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# deb_host_test.sh DEBDIR SOURCE_DIR [CXX]
# Checks the Debian packages that scripts/package-deb.sh put into DEBDIR:
# extracts them with dpkg-deb -x into a temporary root, checks what each one
# holds and declares, builds examples/host.cpp against the extracted
# development package with CMake (find_package) and with pkg-config, and
# runs both hosts and the extracted tool.
set -euo pipefail
debdir=$1 source=$2 cxx=${3:-c++}
work=$(mktemp -d "${TMPDIR:-/tmp}/ryxlate-debhost-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "deb host test: $*" >&2; exit 1; }

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
root="$work/root"
libdir="$root/usr/lib/$multiarch"

deb() {
  local f="$debdir/${1}_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
  [ -f "$f" ] || fail "no package $1 of version $version in $debdir"
  echo "$f"
}
libs=(libryi18n1 libryxlate1 libryxlateplus1)
for p in "${libs[@]}" libryxlate-dev ryxlate; do
  dpkg-deb -x "$(deb "$p")" "$root"
  [ "$p" = libryxlate-dev ] || dpkg-deb -x "$(deb "$p-dbgsym")" "$root"
done
doc="$debdir/ryxlate-doc_${version}_all.deb"
[ -f "$doc" ] || fail "no package ryxlate-doc of version $version in $debdir"
dpkg-deb -x "$doc" "$root"

# Where each file is, and in which package.
holds() {  # PACKAGE PATH...
  local p=$1 list
  shift
  list=$(dpkg-deb -c "$(deb "$p")" | awk '{print $6}')
  for f in "$@"; do
    grep -qx -- "./$f" <<<"$list" || fail "$p lacks $f"
  done
}
holds libryi18n1 "usr/lib/$multiarch/libryi18n.so.1"
holds libryxlate1 "usr/lib/$multiarch/libRyXlate.so.1"
holds libryxlateplus1 "usr/lib/$multiarch/libRyXlatePlus.so.1"
holds libryxlate-dev usr/include/RyXlate/RyXlate.h usr/include/RyXlate/RyXlateVersion.h \
  usr/include/RyXlate/RyXlateRef.h "usr/lib/$multiarch/libRyXlate.so" \
  "usr/lib/$multiarch/cmake/RyXlate/RyXlateConfig.cmake" \
  "usr/lib/$multiarch/pkgconfig/ryxlate.pc" usr/share/man/man3/libryxlate.3.gz
holds ryxlate usr/bin/ryxlate usr/share/man/man1/ryxlate.1.gz \
  usr/share/bash-completion/completions/ryxlate
[ -f "$root/usr/share/doc/ryxlate/examples/host.cpp" ] || fail "ryxlate-doc lacks the examples"
# One shared library per package: each holds its own SONAME only.
for p in "${libs[@]}"; do
  sonames=$(dpkg-deb -c "$(deb "$p")" | awk '{print $6}' | grep -c '\.so\.[0-9]*$' || true)
  [ "$sonames" = 1 ] || fail "$p holds $sonames shared libraries"
done
[ -z "$(find "$root/usr/lib" -maxdepth 1 -name 'lib*.so*')" ] \
  || fail "a library outside the multiarch directory"
for p in "${libs[@]}"; do
  if dpkg-deb -c "$(deb "$p")" | grep -q '\.so$'; then
    fail "$p holds a development link"
  fi
done

# Declared relations: exact version for the development package, the
# symbols file's minimal version for dependents, the ldconfig trigger.
dev_depends=$(dpkg-deb -f "$(deb libryxlate-dev)" Depends)
for p in "${libs[@]}"; do
  grep -q "$p (= $version)" <<<"$dev_depends" || fail "libryxlate-dev depends on: $dev_depends"
done
tool_depends=$(dpkg-deb -f "$(deb ryxlate)" Depends)
for p in "${libs[@]}"; do
  grep -q "$p (>= " <<<"$tool_depends" || fail "ryxlate depends on: $tool_depends"
done
[ "$(dpkg-deb -f "$(deb ryxlate)" Recommends)" = gettext ] || fail "ryxlate does not recommend gettext"
# ICU is libRyXlatePlus's alone.
for p in libryi18n1 libryxlate1; do
  if dpkg-deb -f "$(deb "$p")" Depends | grep -q libicu; then fail "$p depends on ICU"; fi
done
dpkg-deb -f "$(deb libryxlateplus1)" Depends | grep -q libicu || fail "libryxlateplus1 lacks ICU"
for p in "${libs[@]}"; do
  mkdir "$work/control-$p"
  dpkg-deb -e "$(deb "$p")" "$work/control-$p"
  grep -q ldconfig "$work/control-$p/triggers" || fail "$p has no ldconfig trigger"
done
grep -q '^ getProductVersion@RYXLATE_1.0 ' "$work/control-libryxlate1/symbols" \
  || fail "no symbols file with the versioned symbols"
# Every library's symbols carry its version node, libryi18n's too.
grep -q '^ RYI18N_1.0@RYI18N_1.0 ' "$work/control-libryi18n1/symbols" \
  || fail "libryi18n's symbols are not versioned"
if grep -h '@Base"' "$work"/control-*/symbols; then fail "unversioned symbols"; fi
# Binaries are stripped; their debug information is in the -dbgsym packages.
for f in "$libdir/libRyXlate.so.1" "$libdir/libRyXlatePlus.so.1" "$libdir/libryi18n.so.1" \
         "$root/usr/bin/ryxlate"; do
  file -L "$f" | grep -q ', stripped' || fail "$f is not stripped"
done
[ -n "$(find "$root/usr/lib/debug" -name '*.debug')" ] || fail "no debug files"
# The packaged binaries carry no run path of the build.
if readelf -d "$libdir"/lib*.so.1 "$root/usr/bin/ryxlate" | grep -q 'RUNPATH\|RPATH'; then
  fail "a packaged binary has a run path"
fi

# The hosts. The extracted root is not where the dynamic linker looks.
cp -r "$source/examples" "$work/examples"
export LD_LIBRARY_PATH="$libdir"
check_host() {
  local out
  out=$(QALO_XLATE_ROOT="$work/examples" "$1") || fail "$1 failed: $out"
  grep -qx 'fr-CA: Bonjour / Bienvenue, Luc! Vous avez 4 nouveaux courriels.' <<<"$out" \
    || fail "$1: unexpected output: $out"
}
cmake -S "$work/examples" -B "$work/build-cmake" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null
cmake --build "$work/build-cmake" >/dev/null
check_host "$work/build-cmake/host"

pc=$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --modversion ryxlate)
[ "$pc" = "$version" ] || fail "ryxlate.pc says version $pc"
# shellcheck disable=SC2046
"$cxx" -std=c++17 "$work/examples/host.cpp" -o "$work/host-pc" \
  $(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs ryxlate) -pthread
check_host "$work/host-pc"

out=$("$root/usr/bin/ryxlate" get --resources "$work/examples/resources" MyApp fr_BE Greeting) \
  || fail "the packaged tool failed: $out"
[ "$out" = "Greeting=Bonjour" ] || fail "the packaged tool printed: $out"
echo "deb host test: fine"
