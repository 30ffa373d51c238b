// SPDX-License-Identifier: Apache-2.0
// Lookups of one properties translator from 1, 2, 4 and 8 threads at once.
//
// A hit takes no lock and allocates nothing, so hits should scale with the
// threads; a full bundle lookup (catalogue, locks, reference) is measured
// beside it for comparison.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RyXlateRef.h"
#include "bundle/bundle_lookup.h"
#include "bundle/resource_scan.h"
#include "bundle/xlate_manager.h"
#include "common/resource_root.h"

namespace {

constexpr int kKeys = 1000;

// A resource directory with one bundle of kKeys entries, scanned and made
// current once for the whole run, and the translator of its file.
struct Fixture {
  std::string directory;
  std::vector<std::string> keys;
  ryx::Ref<PropertiesXlate> translator;

  Fixture() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ryxlate-bench-XXXXXX")
            .string();
    directory = mkdtemp(pattern.data());
    g_root = directory;
    std::ofstream out(directory + "/Bench_fr.properties");
    for (int i = 0; i < kKeys; ++i) {
      keys.push_back("Message.Key." + std::to_string(i));
      out << keys.back() << " = Text number " << i << "\n";
    }
    out.close();
    initializeLocales(directory.c_str());
    translator =
        ryx::Ref<PropertiesXlate>::Adopt(getPropetiesXlate("Bench", "fr-CA"));
  }
  ~Fixture() {
    translator.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_TranslateHit(benchmark::State& state) {
  Fixture& f = Shared();
  CRyXlate* t = f.translator.get();
  std::size_t i = static_cast<std::size_t>(state.thread_index()) * 97;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t->Translate(f.keys[i % kKeys].c_str()));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TranslateHit)
    ->Threads(1)
    ->Threads(2)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime();

void BM_RepeatedBundleLookup(benchmark::State& state) {
  Shared();
  for (auto _ : state) {
    const auto t =
        ryx::Ref<PropertiesXlate>::Adopt(getPropetiesXlate("Bench", "fr-CA"));
    benchmark::DoNotOptimize(t.get());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepeatedBundleLookup)
    ->Threads(1)
    ->Threads(2)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
