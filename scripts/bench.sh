#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the benchmark suite in release mode, writes its data (once; it is
# kept between runs) and runs it: every benchmark, then the table of ratios,
# ours over each peer, all measured in this one run on the same data.
#   scripts/bench.sh                               # everything
#   scripts/bench.sh --benchmark_filter='^hit/'    # flags go to ryx_bench
#   RYX_BENCH_BUILD_DIR=... RYX_BENCH_DATA=... scripts/bench.sh
# The table is also written to $RYX_BENCH_BUILD_DIR/bench-table.md.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build="${RYX_BENCH_BUILD_DIR:-build-bench}"
data="${RYX_BENCH_DATA:-$build/bench-data}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DRYXLATE_BUILD_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target ryx_bench ryx_bench_data tool_scale_bench
build="$(cd "$build" && pwd)"
mkdir -p "$data"
data="$(cd "$data" && pwd)"
"$build/bench/suite/ryx_bench_data" "$data"
# Run inside the data directory, so the library's log lands there.
cd "$data"
# Five repetitions, each benchmark reported by its fastest one (other work
# on the machine only adds time); later flags override these.
"$build/bench/suite/ryx_bench" --ryx_data="$data" \
  --ryx_table="$build/bench-table.md" --benchmark_color=false \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
echo "bench: table written to $build/bench-table.md"
status=0
# The change detection's targets: a request for a cached dictionary
# translator costs at most 1.3 times the file status queries it has to make.
floor_rows="$(grep -F '| bare file checks |' "$build/bench-table.md" || true)"
if [ -n "$floor_rows" ]; then
  echo "bench: against the bare file checks (target <= 1.30):"
  echo "$floor_rows"
  if echo "$floor_rows" | grep -qF 'MISSED'; then
    echo "bench: a target against the bare file checks is missed" >&2
    status=1
  fi
fi
# The tool's commands (stats, export, check, import) on one large application
# and on a large tree, two sizes each: prints the ratio of the times over the
# ratio of the sizes and fails when one exceeds 1.3.
"$build/bench/tool_scale_bench" --ryx_check=1.3 --ryx_runs=5 \
  --benchmark_color=false || status=1
exit "$status"
