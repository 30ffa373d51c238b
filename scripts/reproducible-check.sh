#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian packages twice, at two different places and with the
# clock three days apart (faketime), and checks that every package is
# bit-identical:
#
#   scripts/reproducible-check.sh [OUTDIR]
#
# The two builds go into OUTDIR/one and OUTDIR/two (default build-repro/);
# a package that differs is named with both checksums. The builds take the
# time of debian/changelog's last entry (SOURCE_DATE_EPOCH), so the day of
# the build does not show; nor does the place, since no binary records it.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mkdir -p "${1:-build-repro}" && cd "${1:-build-repro}" && pwd)
rm -rf "$out/one" "$out/two" "$out/places"
clock=()
if command -v faketime >/dev/null; then
  # The files keep their real times (NO_FAKE_STAT), so that the build's
  # own comparisons of file times hold; man's sandbox would refuse the
  # faked clock's semaphore (MAN_DISABLE_SECCOMP).
  clock=(env NO_FAKE_STAT=1 MAN_DISABLE_SECCOMP=1 faketime -f '+3d')
else
  echo "reproducible check: faketime is not installed; both builds run today" >&2
fi
RYX_PACKAGE_ROOT="$out/places/first" scripts/package-deb.sh "$out/one" \
  >"$out/one.log" 2>&1 || { tail -40 "$out/one.log" >&2; exit 1; }
RYX_PACKAGE_ROOT="$out/places/a/second/place/further/down" \
  "${clock[@]}" scripts/package-deb.sh "$out/two" \
  >"$out/two.log" 2>&1 || { tail -40 "$out/two.log" >&2; exit 1; }

status=0 count=0
for f in "$out"/one/*.deb "$out"/one/*.ddeb; do
  [ -e "$f" ] || continue
  name=$(basename "$f")
  count=$((count + 1))
  if [ ! -e "$out/two/$name" ]; then
    echo "reproducible check: $name is missing from the second build" >&2
    status=1
  elif ! cmp -s "$f" "$out/two/$name"; then
    echo "reproducible check: $name differs:" \
      "$(sha256sum <"$f" | cut -c1-16) / $(sha256sum <"$out/two/$name" | cut -c1-16)" >&2
    status=1
  fi
done
[ "$count" -gt 0 ] || { echo "reproducible check: no packages built" >&2; exit 1; }
if [ "$status" = 0 ]; then
  echo "reproducible check: $count packages identical across two places and days:"
  (cd "$out/one" && sha256sum -- *.deb)
fi
exit "$status"
