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
for p in libryxlate1 libryxlate-dev ryxlate libryxlate1-dbgsym ryxlate-dbgsym; do
  dpkg-deb -x "$(deb "$p")" "$root"
done

# Where each file is, and in which package.
holds() {  # PACKAGE PATH...
  local p=$1 list
  shift
  list=$(dpkg-deb -c "$(deb "$p")" | awk '{print $6}')
  for f in "$@"; do
    grep -qx -- "./$f" <<<"$list" || fail "$p lacks $f"
  done
}
holds libryxlate1 "usr/lib/$multiarch/libRyXlate.so.1" "usr/lib/$multiarch/libryi18n.so.1"
holds libryxlate-dev usr/include/RyXlate/RyXlate.h usr/include/RyXlate/RyXlateVersion.h \
  usr/include/RyXlate/RyXlateRef.h "usr/lib/$multiarch/libRyXlate.so" \
  "usr/lib/$multiarch/cmake/RyXlate/RyXlateConfig.cmake" \
  "usr/lib/$multiarch/pkgconfig/ryxlate.pc" usr/share/man/man3/libryxlate.3.gz
holds ryxlate usr/bin/ryxlate usr/share/man/man1/ryxlate.1.gz \
  usr/share/bash-completion/completions/ryxlate
[ -z "$(find "$root/usr/lib" -maxdepth 1 -name 'lib*.so*')" ] \
  || fail "a library outside the multiarch directory"
if dpkg-deb -c "$(deb libryxlate1)" | grep -q '\.so$'; then
  fail "the runtime package holds a development link"
fi

# Declared relations: exact version for the development package, the
# symbols file's minimal version for dependents, the ldconfig trigger.
dev_depends=$(dpkg-deb -f "$(deb libryxlate-dev)" Depends)
grep -q "libryxlate1 (= $version)" <<<"$dev_depends" \
  || fail "libryxlate-dev depends on: $dev_depends"
tool_depends=$(dpkg-deb -f "$(deb ryxlate)" Depends)
grep -q 'libryxlate1 (>= ' <<<"$tool_depends" || fail "ryxlate depends on: $tool_depends"
mkdir "$work/control"
dpkg-deb -e "$(deb libryxlate1)" "$work/control"
grep -q '^ getProductVersion@RYXLATE_1.0 ' "$work/control/symbols" \
  || fail "no symbols file with the versioned symbols"
grep -q ldconfig "$work/control/triggers" || fail "no ldconfig trigger"
# Binaries are stripped; their debug information is in the -dbgsym packages.
for f in "$libdir/libRyXlate.so.1" "$root/usr/bin/ryxlate"; do
  file -L "$f" | grep -q ', stripped' || fail "$f is not stripped"
done
[ -n "$(find "$root/usr/lib/debug" -name '*.debug')" ] || fail "no debug files"
# The packaged binaries carry no run path of the build.
if readelf -d "$libdir/libRyXlate.so.1" "$root/usr/bin/ryxlate" | grep -q 'RUNPATH\|RPATH'; then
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
