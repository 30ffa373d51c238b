// SPDX-License-Identifier: Apache-2.0
// Getting a cached translator from the entry points and giving it back.
#include "RyXlateRef.h"
#include "benchmarks.h"
#include "data_model.h"
#include "lookup_loop.h"

namespace ryxbench {
namespace {

// Each pointer that get() returns is adopted by an XlateRef that dies at the end of the same
// iteration, so the timed step covers both taking a reference and giving it back, and references
// don't pile up however many iterations run.
template <class Get>
void GetLoop(benchmark::State& state, Get get) {
  for (auto _ : state) {
    const auto t = ryx::XlateRef::Adopt(get());
    benchmark::DoNotOptimize(t.get());
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

void RegisterGettingBenchmarks(World& world) {
  // Both names are static because the lambdas below run only when the benchmarks do, after this
  // function has returned; being static, they also need no capture.
  static const std::string bundle = BundleName(kSmallKeys);
  static const std::string dictionary = DictionaryName(kSmallKeys);
  if (world.small.properties != nullptr) {
    Register("get/bundle", [](benchmark::State& state) {
      GetLoop(state, [] {
        return CRyXlate::GetBundle(bundle.c_str(), kLookupLocale);
      });
    });
    Register("get/language_bundle", [](benchmark::State& state) {
      GetLoop(state, [] {
        return CRyXlate::GetLanguage(bundle.c_str(), kLookupLocale, nullptr);
      });
    });
  }
  if (world.small.dictionary != nullptr) {
    Register("get/language_dictionary", [](benchmark::State& state) {
      GetLoop(state, [] {
        return CRyXlate::GetLanguage(dictionary.c_str(), kLookupLocale,
                                     nullptr);
      });
    });
    Register("get/bundle_dictionary", [](benchmark::State& state) {
      GetLoop(state, [] {
        return CRyXlate::GetBundle(dictionary.c_str(), kLookupLocale);
      });
    });
    // A host that asks for its translator for every message it shows.
    KeySet& set = world.small;
    Register("message/dictionary/1000", [&set](benchmark::State& state) {
      LookupLoop(state, set.order, [](const char* k) {
        // The text is fetched before Release because t may not be used once its reference is given
        // back. Each message thus pays for one get, one lookup and one release.
        CRyXlate* t =
            CRyXlate::GetLanguage(dictionary.c_str(), kLookupLocale, nullptr);
        const char* text = t->Translate(k);
        t->Release();
        return text;
      });
    });
  }
  const std::string icuPath = world.paths.icuBase(kSmallKeys);
  // The path is captured by value, since icuPath is a local that is gone when the benchmark runs.
  Register("get/icu_open", [icuPath](benchmark::State& state) {
    for (auto _ : state) {
      // ICU functions do nothing when the status passed in already holds a failure, so it starts
      // from zero for every open.
      UErrorCode status = U_ZERO_ERROR;
      UResourceBundle* b = ures_open(icuPath.c_str(), kLookupLocale, &status);
      benchmark::DoNotOptimize(b);
      ures_close(b);
    }
    state.SetItemsProcessed(state.iterations());
  });
}

}  // namespace ryxbench
