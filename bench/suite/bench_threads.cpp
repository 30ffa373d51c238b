// SPDX-License-Identifier: Apache-2.0
// Hit throughput of one translator shared by 1, 2, 4 and all cores' threads.
#include <libintl.h>

#include "benchmarks.h"
#include "lookup_loop.h"
#include "ratio_table.h"

namespace ryxbench {
namespace {

// Registers the multi-threaded hit benchmarks: per back end one benchmark, repeated for the thread
// counts of ScalingThreads, whose threads read one shared translator or map through LookupLoop.
// The lambdas hold references into the World, so it must outlive the benchmark run. PrintScaling
// finds the results by the names given here, so a renamed benchmark must be renamed there too.
void WithScalingThreads(benchmark::internal::Benchmark* b) {
  for (int n : ScalingThreads()) b->Threads(n);
}

}  // namespace

void RegisterThreadBenchmarks(World& world) {
  KeySet& set = world.small;
  for (auto [name, t] :
       {std::pair<const char*, CRyXlate*>{"properties", set.properties},
        {"dictionary", set.dictionary}}) {
    if (t == nullptr) continue;
    WithScalingThreads(Register(
        std::string("threads/") + name, [&set, t = t](benchmark::State& state) {
          LookupLoop(state, set.order,
                     [t](const char* k) { return t->Translate(k); });
        }));
  }
  WithScalingThreads(
      Register("threads/gettext", [&set](benchmark::State& state) {
        const char* domain = set.gettextDomain.c_str();
        LookupLoop(state, set.order,
                   [domain](const char* k) { return dgettext(domain, k); });
      }));
  WithScalingThreads(
      Register("threads/std_unordered_map", [&set](benchmark::State& state) {
        LookupLoop(state, set.orderStrings, [&set](const std::string* k) {
          // The iterator is used without a check against end(), so the keys in orderStrings must
          // all be in stdMap.
          return set.stdMap.find(*k)->second.c_str();
        });
      }));
}

}  // namespace ryxbench
