// SPDX-License-Identifier: Apache-2.0
// Loading large files and scanning the resource directory, against the bare
// floors: one std::getline pass over the same bytes, one readdir walk.
#include <dirent.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "RyXlateRef.h"
#include "benchmarks.h"
#include "bundle/properties_reader.h"
#include "bundle/xlate_manager.h"
#include "common/cpa_lock.h"
#include "data_model.h"
#include "dictionary/real_xlate.h"
#include "ratio_table.h"
#include "ryi18n.h"

namespace ryxbench {
namespace {

double FileBytes(const std::string& path) {
  return static_cast<double>(std::filesystem::file_size(path));
}

void RegisterGetline(const std::string& name, const std::string& path) {
  SetBytesPerOp(name, FileBytes(path));
  Register(name, [path](benchmark::State& state) {
    std::string line;
    for (auto _ : state) {
      std::ifstream in(path);
      std::size_t bytes = 0;
      while (std::getline(in, line)) bytes += line.size() + 1;
      benchmark::DoNotOptimize(bytes);
    }
  });
}

// Counts the entries it is told about.
class CountingCallback : public CRyTraverseCallback {
 public:
  bool process(const char*, bool) override {
    ++m_Count;
    return true;
  }
  std::size_t count() const { return m_Count; }

 private:
  std::size_t m_Count = 0;
};

}  // namespace

void RegisterLoadingBenchmarks(World& world) {
  const DataPaths& paths = world.paths;
  std::string properties = paths.properties(kLargeKeys, kLookupLocale);
  std::string lang = paths.lang(kLargeKeys, "FR");
  RegisterGetline("load/getline_properties", properties);
  RegisterGetline("load/getline_lang", lang);

  if (world.large.properties != nullptr) {
    // What building a bundle's translator reads; its keys are already
    // interned, as they are for every catalogue after the first.
    SetBytesPerOp("load/properties", FileBytes(properties));
    Register("load/properties", [properties](benchmark::State& state) {
      for (auto _ : state) {
        auto table = std::make_unique<TranslationTable>();
        readConfigFile(properties.c_str(), *table);
        benchmark::DoNotOptimize(table->size());
        state.PauseTiming();  // freeing is not part of loading
        table.reset();
        state.ResumeTiming();
      }
    })->Iterations(5);
  }
  if (world.large.dictionary != nullptr) {
    // A fresh translator reads the file each time; its texts are already in
    // the process-wide pool, as they are for any rebuild after a change.
    SetBytesPerOp("load/lang", FileBytes(lang));
    Register("load/lang", [](benchmark::State& state) {
      static const std::string app = DictionaryName(kLargeKeys);
      for (auto _ : state) {
        CpaLockGuard guard(CRealRyXlate::c_TableLock);
        auto t = ryx::Ref<CRealRyXlate>::Adopt(
            new CRealRyXlate(app.c_str(), kLookupLocale, nullptr));
        benchmark::DoNotOptimize(t.get());
        state.PauseTiming();  // freeing is not part of loading
        t.reset();
        state.ResumeTiming();
      }
    })->Iterations(5);
  }

  std::string scan = paths.scanResources();
  Register("scan/readdir", [scan](benchmark::State& state) {
    for (auto _ : state) {
      std::size_t count = 0;
      if (DIR* dir = opendir(scan.c_str())) {
        while (readdir(dir) != nullptr) ++count;
        closedir(dir);
      }
      benchmark::DoNotOptimize(count);
    }
  });
  // The library never frees a catalogue it has published, so freeing one is
  // not part of the scan.
  Register("scan/catalogue", [scan](benchmark::State& state) {
    for (auto _ : state) {
      std::unique_ptr<XlateManager> manager = BuildXlateManager(scan.c_str());
      benchmark::DoNotOptimize(manager.get());
      state.PauseTiming();
      manager.reset();
      state.ResumeTiming();
    }
  });
  Register("scan/ry_traverse", [scan](benchmark::State& state) {
    for (auto _ : state) {
      CountingCallback counter;
      RyTraverseDirectory(scan.c_str(), &counter);
      benchmark::DoNotOptimize(counter.count());
    }
  });
}

}  // namespace ryxbench
