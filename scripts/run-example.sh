#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Sets up, builds and runs the command-line tool on the shipped example
# resources: texts in several locales, why one of them is served, and a lint.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build="${RYX_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target ryxlate
tool="$build/tools/ryxlate"
res=examples/resources
"$tool" --version
for locale in en fr fr-CA fr_BE es de de-AT it; do
  echo "== MyApp $locale"
  "$tool" get --resources "$res" MyApp "$locale" Greeting Farewell || true
done
echo "== why de-AT says what it says"
"$tool" explain --resources "$res" MyApp de-AT Farewell
echo "== everything MyApp has in fr-CA"
"$tool" dump --resources "$res" MyApp fr-CA
echo "== an insert"
"$tool" format "Welcome, %0! You have %1 new messages." Ann 3
echo "== lint of the example files"
find "$res" -type f \( -name '*.lang' -o -name '*.properties' \) -print0 |
  xargs -0 "$tool" check && echo "no problems"
