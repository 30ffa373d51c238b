// SPDX-License-Identifier: Apache-2.0
// Getting a cached translator from the entry points and giving it back.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "RyXlateRef.h"
#include "benchmarks.h"
#include "data_model.h"
#include "dictionary/real_xlate.h"
#include "lookup_loop.h"
#include "ryi18n.h"

namespace ryxbench {
namespace {

// Times one get and give-back per iteration. `get` returns a pointer whose reference the caller
// owns, and `Adopt` takes that reference over, so the destructor of `t` returns it at the end of
// each pass, inside the timed region.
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
  // Both names are static because the lambdas below use them without capturing them, and they run
  // only after this function has returned.
  static const std::string bundle = BundleName(kSmallKeys);
  static const std::string dictionary = DictionaryName(kSmallKeys);
  // A translator that is null in the world gets no rows, so the loops never time a failed setup.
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
    // The floor of the two rows above and below: the status queries that
    // a request for the cached translator makes, on the files it read, and
    // nothing else.
    static std::vector<std::string> files;
    // The cast is unchecked: the world's dictionary translator has to be a `CRealRyXlate`.
    const auto* read = static_cast<const CRealRyXlate*>(world.small.dictionary);
    for (int slot = 0; slot < 4; ++slot) {
      // A slot with a zero time is left out, so `files` gains between zero and four paths here.
      if (read->m_FileTime[slot] != 0) files.push_back(read->m_FilePath[slot]);
    }
    Register("get/file_checks", [](benchmark::State& state) {
      for (auto _ : state) {
        for (const std::string& file : files) {
          struct stat st;
          benchmark::DoNotOptimize(RyStat(file.c_str(), &st));
          benchmark::DoNotOptimize(st);
        }
      }
      // One item is a pass over all the files: with three paths, an iteration makes three status
      // calls but counts once, which keeps it comparable with one request.
      state.SetItemsProcessed(state.iterations());
    });
    // A host that asks for its translator for every message it shows.
    KeySet& set = world.small;
    // Each operation covers the request, the lookup and the release, not the lookup alone.
    Register("message/dictionary/1000", [&set](benchmark::State& state) {
      LookupLoop(state, set.order, [](const char* k) {
        CRyXlate* t =
            CRyXlate::GetLanguage(dictionary.c_str(), kLookupLocale, nullptr);
        const char* text = t->Translate(k);
        t->Release();
        return text;
      });
    });
  }
  // Captured by value below, since this local is gone when the benchmark runs.
  const std::string icuPath = world.paths.icuBase(kSmallKeys);
  Register("get/icu_open", [icuPath](benchmark::State& state) {
    for (auto _ : state) {
      // Reset on every pass, because ICU calls do nothing when handed a status that already holds
      // a failure.
      UErrorCode status = U_ZERO_ERROR;
      UResourceBundle* b = ures_open(icuPath.c_str(), kLookupLocale, &status);
      benchmark::DoNotOptimize(b);
      ures_close(b);
    }
    state.SetItemsProcessed(state.iterations());
  });
}

}  // namespace ryxbench
