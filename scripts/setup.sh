#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs every Debian package that the build, the tests, the tools, the
# benchmarks and the fuzzers need. Idempotent: packages already present are
# left alone, and apt is only asked when something is missing.
set -euo pipefail

packages=(
  build-essential g++ clang clang-format lld cmake ninja-build pkg-config git
  libboost1.81-dev libgtest-dev libgmock-dev libbenchmark-dev libfmt-dev
  libclang-rt-14-dev binutils file dpkg-dev
  gettext libicu-dev icu-devtools valgrind
  debhelper lintian fakeroot man-db groff-base
  nlohmann-json3-dev libgettextpo-dev
  libpugixml-dev libxml2-utils locales libseccomp-dev
  python3-jsonschema python3-rfc3987 chromium
  translate-toolkit i18nspector
  mmdebstrap autopkgtest faketime
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
echo "setup: all packages present"
