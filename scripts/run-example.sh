#!/usr/bin/env bash
# Sets up, builds and runs the command-line tool on the shipped example
# resources.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build="${RYX_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target ryxlate
for locale in en fr fr-CA de; do
  echo "== MyApp $locale"
  "$build/tools/ryxlate" get --resources examples/resources MyApp "$locale" \
    Greeting Farewell || true
done
