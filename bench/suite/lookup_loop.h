// SPDX-License-Identifier: Apache-2.0
// The timed loop of the lookup benchmarks.
#ifndef RYX_BENCH_LOOKUP_LOOP_H_
#define RYX_BENCH_LOOKUP_LOOP_H_

#include <benchmark/benchmark.h>
#include <unicode/ures.h>

#include <cstddef>
#include <vector>

namespace ryxbench {

// Runs `lookup` on the keys of `order`, one per iteration, wrapping around;
// each thread starts at its own share of the order.
template <class Key, class Lookup>
void LookupLoop(benchmark::State& state, const std::vector<Key>& order,
                Lookup lookup) {
  const std::size_t n = order.size();
  std::size_t i = n * static_cast<std::size_t>(state.thread_index()) /
                  static_cast<std::size_t>(state.threads());
  for (auto _ : state) {
    benchmark::DoNotOptimize(lookup(order[i]));
    if (++i == n) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

// ICU's pointer form: the UTF-16 text of `key`, or null.
inline const UChar* IcuLookup(UResourceBundle* bundle, const char* key) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  const UChar* text = ures_getStringByKey(bundle, key, &length, &status);
  return U_SUCCESS(status) ? text : nullptr;
}

}  // namespace ryxbench

#endif  // RYX_BENCH_LOOKUP_LOOP_H_
