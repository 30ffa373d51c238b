#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian packages (libryxlate1, libryxlate-dev, ryxlate and their
# -dbgsym packages) with dpkg-buildpackage from a copy of the sources, and
# puts them, with the .changes and .buildinfo files, into OUTDIR:
#
#   scripts/package-deb.sh OUTDIR
#   lintian --fail-on error,warning OUTDIR/*.changes
#
# The copy holds the files git knows (tracked and untracked, not ignored) in
# a temporary directory, so the source tree gets no build files. Parallelism:
# CMAKE_BUILD_PARALLEL_LEVEL (default 4).
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: scripts/package-deb.sh OUTDIR" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/ryxlate-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
copy="$work/ryxlate"
mkdir "$copy"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
     tar --null -T - -cf -) | tar -C "$copy" -xf -
else
  tar -C "$source" --exclude='./build*' -cf - . | tar -C "$copy" -xf -
fi

jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
(cd "$copy" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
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
