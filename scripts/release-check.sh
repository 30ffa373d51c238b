#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds and tests the Debian packages as Debian would, in a clean chroot:
#
#   scripts/release-check.sh [OUTDIR]
#
# mmdebstrap makes a minimal bookworm build chroot from Debian's archive;
# in it, apt-get build-dep installs what debian/control asks for,
# dpkg-buildpackage builds the packages with the test suite (dh_auto_test),
# and autopkgtest's null runner installs the built packages and runs
# debian/tests. The packages, the logs and the autopkgtest results go into
# OUTDIR (default build-release/). It takes tens of minutes, so scripts/test.sh
# runs it only with RYX_RELEASE=1, the release run. Needs root (the chroot)
# and the network to Debian's archive. Parallelism: RYX_JOBS (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
out=$(mkdir -p "${1:-build-release}" && cd "${1:-build-release}" && pwd)
suite="${RYX_SUITE:-bookworm}"
jobs="${RYX_JOBS:-4}"
version=$(dpkg-parsechangelog -S Version)
name="ryxlate-$version"

work=$(mktemp -d "${TMPDIR:-/tmp}/ryxlate-release-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/$name"
(git ls-files -z --cached --others --exclude-standard |
   while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
   tar --null -T - -cf -) | tar -C "$work/$name" -xf -

start=$(date +%s)
rm -rf "$out/result"
mkdir "$out/result"
# Each step's output goes to its log in OUTDIR; a failing step stops the run.
# shellcheck disable=SC2016
mmdebstrap --variant=buildd --mode=root --include=autopkgtest \
  --customize-hook='mkdir -p "$1/build"' \
  --customize-hook="copy-in $work/$name /build" \
  --customize-hook="chroot \"\$1\" sh -ec 'cd /build/$name && \
      DEBIAN_FRONTEND=noninteractive apt-get build-dep -y ./ && \
      DEB_BUILD_OPTIONS=parallel=$jobs dpkg-buildpackage -us -uc -b' \
      >$out/result/build.log 2>&1" \
  --customize-hook="chroot \"\$1\" sh -ec 'cd /build && \
      autopkgtest --output-dir /build/autopkgtest $name/ ./*.deb -- null' \
      >$out/result/autopkgtest.log 2>&1" \
  --customize-hook="sync-out /build $out/result" \
  "$suite" /dev/null >"$out/mmdebstrap.log" 2>&1 || {
    status=$?
    tail -n 40 "$out"/result/*.log "$out/mmdebstrap.log" >&2 || true
    echo "release check: failed after $(( $(date +%s) - start )) s" >&2
    exit "$status"
  }
echo "release check: packages built, tested and checked by autopkgtest in" \
  "a clean $suite chroot in $(( $(date +%s) - start )) s; results in $out/result"
