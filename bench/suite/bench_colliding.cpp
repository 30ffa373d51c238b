// SPDX-License-Identifier: Apache-2.0
// Keys that share one hash value against random keys of the same length:
// reading a file of 8,192 of them, and asking a translator for them when it
// has already reported them missing.
//
// The two 20-byte blocks below have one sdbm value, so every text made of k
// of them, in any order, has one value too: 2^k texts of 20 * k bytes.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "benchmarks.h"
#include "bundle/bundle_catalogue.h"
#include "bundle/properties_reader.h"
#include "bundle/properties_xlate.h"
#include "common/diagnostics_log.h"
#include "lookup_loop.h"

namespace ryxbench {
namespace {

constexpr std::size_t kCollidingBlocks = 13;
constexpr std::size_t kCollidingKeys = std::size_t{1}
                                       << kCollidingBlocks;  // 8,192

// The keys of one kind, with the file that holds them and a translator of
// another file that has none of them.
struct KeyKind {
  std::vector<std::string> keys;
  std::vector<const char*> order;
  std::string file;
  PropertiesXlate* translator = nullptr;
};

std::vector<std::string> CollidingKeys() {
  const char* blocks[] = {"aeabcabbcaaabaabcabd", "gaaaaeaaaddcabcaacaa"};
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < kCollidingKeys; ++i) {
    std::string key;
    for (std::size_t b = 0; b < kCollidingBlocks; ++b)
      key += blocks[(i >> b) & 1];
    keys.push_back(key);
  }
  return keys;
}

std::vector<std::string> RandomKeys(std::size_t length) {
  std::mt19937_64 random(20261224);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < kCollidingKeys; ++i) {
    std::string key;
    for (std::size_t c = 0; c < length; ++c)
      key += static_cast<char>(letter(random));
    keys.push_back(key);
  }
  return keys;
}

// Writes the keys' file and builds a translator of a one-entry file beside
// it; every key is asked once, so the timed asks are repeated misses.
void Prepare(KeyKind& kind, bnd::Bundles<CRyXlate>& catalogue,
             const std::string& dir, const std::string& name) {
  std::filesystem::create_directories(dir);
  kind.file = dir + "/" + name + "_fr.properties";
  {
    std::ofstream out(kind.file);
    for (const std::string& key : kind.keys) out << key << "=text\n";
    std::ofstream other(dir + "/" + name + "_de.properties");
    other << "Greeting=Hallo\n";
  }
  catalogue.insertFile(dir, name + "_de.properties", name, "de");
  bnd::BundleFile<CRyXlate>* file = bnd::FindLocales(catalogue, name.c_str())
                                        ->findBundle("de", false)
                                        ->getBundleFile();
  kind.translator = new PropertiesXlate(file);  // lives as long as the process
  readConfigFile(file->getPath().c_str(), kind.translator->table());
  std::shuffle(kind.keys.begin(), kind.keys.end(), std::mt19937_64(7));
  for (const std::string& key : kind.keys) kind.order.push_back(key.c_str());
  for (const char* key : kind.order) kind.translator->Translate(key);
}

}  // namespace

void RegisterCollidingBenchmarks(World& world) {
  static auto* catalogue = new bnd::Bundles<CRyXlate>();
  static KeyKind colliding;
  static KeyKind random;
  colliding.keys = CollidingKeys();
  random.keys = RandomKeys(colliding.keys.front().size());
  const std::string dir = world.paths.root() + "/colliding";
  Prepare(colliding, *catalogue, dir, "Colliding");
  Prepare(random, *catalogue, dir, "Random");

  const std::string n = "/" + std::to_string(kCollidingKeys);
  for (auto [label, kind] :
       {std::pair<const char*, KeyKind*>{"colliding", &colliding},
        {"random", &random}}) {
    // A fresh table each time; the keys are already interned.
    Register(std::string("collide/load_") + label + n,
             [kind = kind](benchmark::State& state) {
               for (auto _ : state) {
                 auto table = std::make_unique<TranslationTable>();
                 readConfigFile(kind->file.c_str(), *table);
                 benchmark::DoNotOptimize(table->size());
                 state.PauseTiming();  // freeing is not part of loading
                 table.reset();
                 state.ResumeTiming();
               }
             })
        ->Iterations(5);
    Register(std::string("collide/miss_") + label + n,
             [kind = kind](benchmark::State& state) {
               LookupLoop(state, kind->order, [kind](const char* k) {
                 return kind->translator->Translate(k);
               });
             });
  }
}

}  // namespace ryxbench
