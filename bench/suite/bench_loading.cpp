// SPDX-License-Identifier: Apache-2.0
// Loading large files and scanning the resource directory, against the bare
// floors: one std::getline pass over the same bytes, one readdir walk.
#include <dirent.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "RyXlateRef.h"
#include "benchmarks.h"
#include "bundle/interned_keys.h"
#include "bundle/properties_reader.h"
#include "bundle/translation_table.h"
#include "bundle/xlate_manager.h"
#include "common/cpa_lock.h"
#include "data_model.h"
#include "dictionary/real_xlate.h"
#include "ratio_table.h"
#include "rules/line_source.h"
#include "rules/utf8.h"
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

// The entries of a ".properties" file without escapes, split beforehand:
// each key (NUL-terminated in `bytes`) with its length and placement, and its
// value.
struct SplitEntries {
  struct Entry {
    PlacedText key;
    std::string_view value;
  };
  std::string bytes;
  std::vector<Entry> entries;
};

SplitEntries SplitPropertiesFile(const std::string& path) {
  SplitEntries split;
  std::ifstream in(path, std::ios::binary);
  split.bytes.assign(std::istreambuf_iterator<char>(in), {});
  char* line = split.bytes.data();
  char* const end = line + split.bytes.size();
  while (line < end) {
    auto* lineEnd = static_cast<char*>(std::memchr(line, '\n', end - line));
    if (lineEnd == nullptr) lineEnd = end;
    auto* equals = static_cast<char*>(std::memchr(line, '=', lineEnd - line));
    if (*line != '#' && equals != nullptr) {
      *equals = 0;
      const auto length = static_cast<std::size_t>(equals - line);
      split.entries.push_back(
          {{line, length, CharPtrTextHash<true>::OfText(line, length)},
           std::string_view(equals + 1,
                            static_cast<std::size_t>(lineEnd - equals - 1))});
    }
    line = lineEnd + 1;
  }
  return split;
}

// Interns `key` under the intern lock, as a bundle reader does for each key,
// and stores `value` under it; the value is copied first, as the reader
// copies it (after the search, the copy was measured slower).
void InternAndStore(TranslationTable& table, const PlacedText& key,
                    std::string_view value) {
  const char* const kept = table.KeepText(value);
  const char* interned;
  {
    CpaLockGuard guard(s_keys_lock);
    interned = getCachedKeyLocked(key);
  }
  table.Assign(TableKey(interned, key.placement), kept);
}

// The floors of ".properties" loading: the work the reader cannot leave out,
// each part done the plainest fast way. `table`: the keys split and hashed
// beforehand, each interned under the lock and stored with a copy of its
// value in a fresh table reserved as the reader reserves it. `reading`: the
// lines in blocks with the UTF-8 rule, each split at its "=". `one_pass`: both
// in one loop, with the key hashed and the ends trimmed (the file has no
// white space there, nor escapes).
void RegisterPropertiesFloors(const std::string& path) {
  static const SplitEntries split = SplitPropertiesFile(path);
  const std::size_t reserve = split.bytes.size() / 128;
  const auto fresh = [reserve] {
    auto table = std::make_unique<TranslationTable>();
    table->reserve(reserve);
    return table;
  };
  SetBytesPerOp("load/floor_properties/table", FileBytes(path));
  Register("load/floor_properties/table", [fresh](benchmark::State& state) {
    for (auto _ : state) {
      auto table = fresh();
      for (const auto& entry : split.entries)
        InternAndStore(*table, entry.key, entry.value);
      benchmark::DoNotOptimize(table->size());
      state.PauseTiming();
      table.reset();
      state.ResumeTiming();
    }
  })->Iterations(5);
  SetBytesPerOp("load/floor_properties/reading", FileBytes(path));
  Register("load/floor_properties/reading", [path](benchmark::State& state) {
    for (auto _ : state) {
      std::ifstream in(path);
      ryx::LineSource lines(in, ryx::IsUtf8);
      std::size_t sum = 0;
      while (lines.Next()) {
        const void* equals = std::memchr(lines.data(), '=', lines.size());
        sum += lines.meetsRule() + (equals != nullptr);
      }
      benchmark::DoNotOptimize(sum);
    }
  })->Iterations(5);
  const auto isSpace = [](char c) {
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
  };
  SetBytesPerOp("load/floor_properties/one_pass", FileBytes(path));
  Register("load/floor_properties/one_pass", [path, fresh, isSpace](
                                                 benchmark::State& state) {
    for (auto _ : state) {
      auto table = fresh();
      std::ifstream in(path);
      ryx::LineSource lines(in, ryx::IsUtf8);
      while (lines.Next()) {
        char* const line = lines.data();
        char* end = line + lines.size();
        if (!lines.meetsRule() || line == end || *line == '#') continue;
        while (end != line && isSpace(end[-1])) --end;
        auto* equals = static_cast<char*>(
            std::memchr(line, '=', static_cast<std::size_t>(end - line)));
        if (equals == nullptr || lines.LineHolds('\\')) continue;
        char* keyEnd = equals;
        while (keyEnd != line && isSpace(keyEnd[-1])) --keyEnd;
        *keyEnd = 0;
        const char* value = equals + 1;
        while (value != end && isSpace(*value)) ++value;
        const auto length = static_cast<std::size_t>(keyEnd - line);
        InternAndStore(
            *table, {line, length, CharPtrTextHash<true>::OfText(line, length)},
            std::string_view(value, static_cast<std::size_t>(end - value)));
      }
      benchmark::DoNotOptimize(table->size());
      state.PauseTiming();
      table.reset();
      state.ResumeTiming();
    }
  })->Iterations(5);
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
    RegisterPropertiesFloors(properties);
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
