#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian packages (libryxlate1, libryxlate-dev, ryxlate and their
# -dbgsym packages) with dpkg-buildpackage from a copy of the sources, and
# puts them, with the .changes and .buildinfo files, into OUTDIR:
#
#   scripts/package-deb.sh OUTDIR
#   lintian --fail-on error,warning OUTDIR/*.changes
#
# The copy holds the files git knows (tracked and untracked, not ignored), so
# the source tree gets no build files. The packages are reproducible: the
# build runs at one fixed place (RYX_PACKAGE_ROOT, default
# /var/tmp/ryxlate-package; one build at a time there, the others wait), in
# a fixed environment, with the time of debian/changelog's last entry
# (SOURCE_DATE_EPOCH), so two runs give identical packages (and the build
# does not depend on its place either: scripts/reproducible-check.sh builds
# at two places and compares). Parallelism: CMAKE_BUILD_PARALLEL_LEVEL
# (default 4).
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: scripts/package-deb.sh OUTDIR" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)

version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
root="${RYX_PACKAGE_ROOT:-/var/tmp/ryxlate-package}"
mkdir -p "$root"
exec 9>"$root/.lock"
flock 9
work="$root/build"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
copy="$work/ryxlate-$version"
mkdir "$copy"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
     tar --null -T - -cf -) | tar -C "$copy" -xf -
else
  tar -C "$source" --exclude='./build*' -cf - . | tar -C "$copy" -xf -
fi

jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
(cd "$copy" && umask 022 && env LC_ALL=C.UTF-8 TZ=UTC \
  SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -S Timestamp)" \
  DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -us -uc -b)

shopt -s nullglob
made=("$work"/*.deb "$work"/*.ddeb "$work"/*.changes "$work"/*.buildinfo)
if [ "${#made[@]}" -eq 0 ]; then
  echo "package-deb: dpkg-buildpackage made nothing" >&2
  exit 1
fi
# Packages of an earlier version would mix with these ones.
rm -f "$out"/*.deb "$out"/*.ddeb "$out"/*.changes "$out"/*.buildinfo
mv "${made[@]}" "$out"/
echo "package-deb: in $out:"
ls -1 "$out"
