#!/usr/bin/env bash
# package_test.sh BUILD_DIR SOURCE_DIR CXX [SANITIZERS]
# Builds the Debian package from the build and checks what it holds.
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/ryxlate-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null)
deb=$(find "$work" -maxdepth 1 -name 'ryxlate_*.deb' | head -n1)
[ -n "$deb" ] || fail "no .deb was made"
contents=$(dpkg-deb -c "$deb")
for f in ./usr/include/RyXlate/RyXlate.h ./usr/include/RyXlate/RyXlateRef.h ./usr/include/RyXlate/ryi18n.h \
         ./usr/include/RyXlate/RyXlatePlus.h ./usr/bin/ryxlate /libRyXlate.so.1 /libryi18n.so.1 \
         /libRyXlatePlus.so.1 /cmake/RyXlate/RyXlateConfig.cmake /pkgconfig/ryxlate.pc \
         /pkgconfig/ryxlate-plus.pc; do
  grep -q -- "$f" <<<"$contents" || fail "the package lacks $f"
done
[ "$(dpkg-deb -f "$deb" Package)" = ryxlate ] || fail "wrong package name"
dpkg-deb -f "$deb" Depends | grep -q libstdc++6 || fail "no dependencies declared"
echo "package test: fine"
