#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the fuzz targets (clang, libFuzzer, ASan+UBSan) and runs every one of
# them for SECONDS seconds (default 60), a few at a time.
#
#   scripts/fuzz.sh 30            # every target, 30 s each
#   scripts/fuzz.sh 600 lang_loader typed_inserts
#   RYX_FUZZ_JOBS=2 scripts/fuzz.sh 20
#
# Each target grows its working corpus in build-fuzz/corpus/NAME (seeded from
# fuzz/corpus/NAME and the kept crash inputs in fuzz/regressions/NAME) and
# writes crash inputs to build-fuzz/artifacts/NAME/. A crash makes the script
# fail; keep the input in fuzz/regressions/NAME/ once it is fixed. The summary
# lists executions and crashes per target (build-fuzz/summary.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >/dev/null

seconds="${1:-60}"
shift || true
build="${RYX_FUZZ_BUILD_DIR:-build-fuzz}"
jobs="${RYX_FUZZ_JOBS:-$(nproc)}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DRYXLATE_SANITIZE=address,undefined \
  -DRYXLATE_BUILD_FUZZ=ON -DBUILD_TESTING=OFF -DRYXLATE_WERROR=ON \
  >/dev/null

targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  mapfile -t targets < <(sed -n '/^set(RYX_FUZZ_TARGETS/,/)/p' fuzz/CMakeLists.txt |
                         sed -e 's/set(RYX_FUZZ_TARGETS//' -e 's/)//' | xargs -n1)
fi
cmake --build "$build" --target "${targets[@]/#/fuzz_}" | grep -v '^\[' || true

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
  local name="$1"
  local corpus="$build/corpus/$name" artifacts="$build/artifacts/$name"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  cp -n fuzz/regressions/"$name"/* "$corpus"/ 2>/dev/null || true
  # Long lines matter to both file readers: allow inputs well past 4096 bytes.
  "$build/fuzz/fuzz_$name" "$corpus" -max_total_time="$seconds" \
    -max_len=20000 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" >"$build/fuzz-$name.log" 2>&1
}

summary="$build/summary.txt"
: >"$summary"
pids=()
names=()
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  echo "fuzz: $name for $seconds s"
  run_one "$name" &
  pids+=("$!")
  names+=("$name")
done

status=0
for i in "${!pids[@]}"; do
  name="${names[$i]}"
  rc=0
  wait "${pids[$i]}" || rc=$?
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/fuzz-$name.log" |
          tail -1 | awk '{print $2}' || true)
  crashes=$(find "$build/artifacts/$name" -type f | wc -l)
  printf '%-20s executions %-10s crash inputs %s rc %s\n' "$name" "${execs:-?}" \
    "$crashes" "$rc" | tee -a "$summary"
  if [ "$rc" -ne 0 ] || [ "$crashes" -ne 0 ]; then
    status=1
    echo "fuzz: $name failed, see $build/fuzz-$name.log" >&2
    tail -40 "$build/fuzz-$name.log" >&2
  fi
done
exit "$status"
