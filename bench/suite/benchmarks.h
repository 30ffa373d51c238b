// SPDX-License-Identifier: Apache-2.0
// Registration of the benchmark families; each needs the world built first.
// Families whose back end is not there (see World) register nothing.
#ifndef RYX_BENCH_BENCHMARKS_H_
#define RYX_BENCH_BENCHMARKS_H_

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "world.h"

namespace ryxbench {

// Hits (pointer form), repeated misses and the buffer form with truncation.
void RegisterLookupBenchmarks(World& world);
// Hit throughput of one shared translator at 1, 2, 4 and all cores.
void RegisterThreadBenchmarks(World& world);
// Getting a cached translator and giving it back.
void RegisterGettingBenchmarks(World& world);
// Loading large files and scanning the 10,000-file resource directory.
void RegisterLoadingBenchmarks(World& world);
// Positional and typed inserts.
void RegisterInsertBenchmarks();
// Reading and missing 8,192 keys that share one hash value, against random
// keys of the same length.
void RegisterCollidingBenchmarks(World& world);
// TranslatePlural hits beside the plain hit and ICU's PluralRules::select.
void RegisterPluralBenchmarks(World& world);
// ryxlate log's reader on generated logs of 128 MiB and 1 GiB.
void RegisterLogBenchmarks();
// The parts of a hit (hashing, comparing, the dictionary's key conversion).
void RegisterAnatomyBenchmarks(World& world);

// The fastest of the repetitions: other work on the machine only ever adds
// time, so the minimum is the figure least disturbed by it.
inline double FastestOf(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// Registers `fn` under `name` with the settings every benchmark shares:
// wall-clock time in nanoseconds, and a "min" statistic over repetitions.
template <class Fn>
benchmark::internal::Benchmark* Register(const std::string& name, Fn&& fn) {
  return benchmark::RegisterBenchmark(name.c_str(), std::forward<Fn>(fn))
      ->UseRealTime()
      ->Unit(benchmark::kNanosecond)
      ->ComputeStatistics("min", FastestOf);
}

}  // namespace ryxbench

#endif  // RYX_BENCH_BENCHMARKS_H_
