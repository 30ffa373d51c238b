#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Produces the figures of docs/reliability.md from a run, as Markdown:
#
#   scripts/reliability-figures.sh            # print them
#   scripts/reliability-figures.sh --update   # and put them into docs/reliability.md
#
# For each build directory that exists (build, build-asan, build-tsan, or
# those named in RYX_RELIABILITY_BUILDS), it runs the whole CTest suite and
# reports how many tests passed, the stress test's counts and the allocation
# failure points tried; from build-fuzz/summary.txt (written by
# scripts/fuzz.sh) it takes the executions of the last fuzz run. Build the
# directories first (scripts/test.sh, scripts/test-sanitizers.sh,
# scripts/fuzz.sh). --update replaces what stands between the two
# "reliability-figures" markers of the document.
set -euo pipefail
cd "$(dirname "$0")/.."
update=0
if [ "${1:-}" = --update ]; then update=1; fi
read -r -a builds <<<"${RYX_RELIABILITY_BUILDS:-build build-asan build-tsan}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
work=$(mktemp -d "${TMPDIR:-/tmp}/ryxlate-figures-XXXXXX")
trap 'rm -rf "$work"' EXIT

label() {
  case "$1" in
    build) echo "RelWithDebInfo (g++)" ;;
    build-asan) echo "ASan+UBSan (clang)" ;;
    build-tsan) echo "TSan (clang)" ;;
    *) echo "$1" ;;
  esac
}

tests_table="| Build | Tests passed |"$'\n'"|---|---|"
stress_table="| Build | Operations | File rewrites | Cache flushes | Dictionary translators built | Heap growth, round 2 |"$'\n'"|---|---|---|---|---|---|"
points_table=""
ran=0
for b in "${builds[@]}"; do
  [ -f "$b/CTestTestfile.cmake" ] || continue
  ran=1
  log="$work/$(basename "$b").log"
  ctest --test-dir "$b" -j "$jobs" --timeout 600 -V >"$log" 2>&1 || true
  summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1)
  passed=$(sed -E 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\2 \1/' <<<"$summary")
  read -r total failed <<<"$passed"
  tests_table+=$'\n'"| $(label "$b") | $((total - failed)) of $total |"
  # stress: ... N operations (M in round 2), R file rewrites, F cache flushes,
  # D dictionary translators built (..); heap A -> B bytes
  line=$(grep -o 'stress: .*' "$log" | tail -1 || true)
  if [ -n "$line" ]; then
    ops=$(sed -E 's/.*; ([0-9]+) operations.*/\1/' <<<"$line")
    rewrites=$(sed -E 's/.* ([0-9]+) file rewrites.*/\1/' <<<"$line")
    flushes=$(sed -E 's/.* ([0-9]+) cache flushes.*/\1/' <<<"$line")
    built=$(sed -E 's/.* ([0-9]+) dictionary translators built.*/\1/' <<<"$line")
    before=$(sed -E 's/.*heap ([0-9]+) -> ([0-9]+) bytes.*/\1/' <<<"$line")
    after=$(sed -E 's/.*heap ([0-9]+) -> ([0-9]+) bytes.*/\2/' <<<"$line")
    stress_table+=$'\n'"| $(label "$b") | $ops | $rewrites | $flushes | $built | $(((after - before) / 1024)) KB |"
  fi
  if [ -z "$points_table" ] && grep -q 'alloc_failure: .*failure points' "$log"; then
    points_table="| Operation | Failure points tried |"$'\n'"|---|---|"
    total_points=0
    while IFS='|' read -r name points; do
      points_table+=$'\n'"| $name | $points |"
      total_points=$((total_points + points))
    done < <(grep -o 'alloc_failure: .*failure points' "$log" |
             sed -E 's/alloc_failure: (.*): ([0-9]+) failure points/\1|\2/' | sort -u)
    points_table+=$'\n'"| all, in $(label "$b") | $total_points |"
  fi
done
if [ "$ran" = 0 ]; then
  echo "reliability-figures: no build directory to run (${builds[*]})" >&2
  exit 1
fi

{
  echo "Figures of $(date -u +%Y-%m-%d), commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown)," \
       "from \`scripts/reliability-figures.sh\`:"
  echo
  echo "$tests_table"
  echo
  echo "Stress test (\`StressTest.ManyThreadsWhileFilesChangeAndCachesEmpty\`, two rounds):"
  echo
  echo "$stress_table"
  if [ -n "$points_table" ]; then
    echo
    echo "Allocation failure (\`AllocFailureTest\`):"
    echo
    echo "$points_table"
  fi
  if [ -f build-fuzz/summary.txt ]; then
    echo
    echo "Last fuzz run (\`build-fuzz/summary.txt\` of \`scripts/fuzz.sh\`):"
    echo
    echo "| Target | Executions | Crash inputs |"
    echo "|---|---|---|"
    awk '{ printf "| %s | %s | %s |\n", $1, $3, $6 }' build-fuzz/summary.txt
  fi
} >"$work/figures.md"
cat "$work/figures.md"

if [ "$update" = 1 ]; then
  doc=docs/reliability.md
  grep -q '<!-- reliability-figures:begin -->' "$doc" || { echo "no markers in $doc" >&2; exit 1; }
  awk -v figures="$work/figures.md" '
    /<!-- reliability-figures:begin -->/ { print; while ((getline l < figures) > 0) print l; skip = 1; next }
    /<!-- reliability-figures:end -->/ { skip = 0 }
    !skip { print }
  ' "$doc" >"$work/doc.md"
  cp "$work/doc.md" "$doc"
  echo "reliability-figures: $doc updated" >&2
fi
