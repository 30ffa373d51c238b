// SPDX-License-Identifier: Apache-2.0
// The parts of a hit, timed alone on the keys of the 1,000-key set, to show
// where the time of our lookups goes next to the floors.
#include <strings.h>

#include <cstring>
#include <functional>
#include <string_view>

#include "benchmarks.h"
#include "bundle/char_ptr_with_hash.h"
#include "bundle/translation_table.h"
#include "dictionary/dictionary.h"
#include "lookup_loop.h"
#include "ratio_table.h"
#include "rules/ascii_case.h"

namespace ryxbench {
namespace {

// The same case-folding sdbm value as CharPtrWithHash<false, 0>::Hash, the
// plain way it is defined: one byte per step, each step's multiplication
// waiting for the previous one.
uint64_t SdbmNoCaseByteWise(const char* text) {
  uint64_t h = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
       *p != 0; ++p) {
    const unsigned char c = (*p >= 'A' && *p <= 'Z') ? *p + 0x20 : *p;
    h = h * 65599u + c;
  }
  return h;
}

}  // namespace

void RegisterAnatomyBenchmarks(World& world) {
  KeySet& set = world.small;
  // A second copy of every key, so that comparisons read two texts as a hit
  // does (the caller's key and the stored one).
  static std::vector<std::string> copies;
  static std::vector<std::pair<const char*, const char*>> pairs;
  static Dictionary dictionary;
  for (const char* key : set.order) copies.emplace_back(key);
  for (std::size_t i = 0; i < set.order.size(); ++i) {
    pairs.emplace_back(set.order[i], copies[i].c_str());
    StoreEntry(dictionary, copies[i], copies[i].c_str());
  }
  Register("anatomy/sdbm_nocase_hash", [&set](benchmark::State& state) {
    LookupLoop(state, set.order, [](const char* k) {
      return CharPtrWithHash<false, '\0'>::Hash(k);
    });
  });
  // Pure arithmetic on cached keys: how the machine itself scales.
  for (int n : ScalingThreads()) {
    Register("anatomy/sdbm_nocase_hash_threads", [&set](
                                                     benchmark::State& state) {
      LookupLoop(state, set.order, [](const char* k) {
        return CharPtrWithHash<false, '\0'>::Hash(k);
      });
    })->Threads(n);
  }
  bool same = true;
  for (const std::string& key : set.keys) {
    same = same && SdbmNoCaseByteWise(key.c_str()) ==
                       CharPtrWithHash<false, '\0'>::Hash(key.c_str());
  }
  if (same) {
    Register("anatomy/sdbm_nocase_hash_byte_wise",
             [&set](benchmark::State& state) {
               LookupLoop(state, set.order,
                          [](const char* k) { return SdbmNoCaseByteWise(k); });
             });
  }
  Register("anatomy/std_hash_with_strlen", [&set](benchmark::State& state) {
    LookupLoop(state, set.order, [](const char* k) {
      return std::hash<std::string_view>{}(std::string_view(k));
    });
  });
  Register("anatomy/folded_hash_with_strlen", [&set](benchmark::State& state) {
    LookupLoop(state, set.order, [](const char* k) {
      return FoldedKeyHash{}(std::string_view(k));
    });
  });
  Register("anatomy/strcasecmp_equal", [](benchmark::State& state) {
    LookupLoop(state, pairs, [](const std::pair<const char*, const char*>& p) {
      return strcasecmp(p.first, p.second);
    });
  });
  Register("anatomy/key_equal_same_spelling", [](benchmark::State& state) {
    LookupLoop(state, pairs, [](const std::pair<const char*, const char*>& p) {
      const TranslationKey a(p.first, 1), b(p.second, 1);
      return TranslationKey::equal()(a, b);
    });
  });
  Register("anatomy/ascii_case_compare_equal", [](benchmark::State& state) {
    LookupLoop(state, pairs, [](const std::pair<const char*, const char*>& p) {
      return ryx::AsciiCaseCompare(p.first, p.second);
    });
  });
  Register("anatomy/strcmp_equal", [](benchmark::State& state) {
    LookupLoop(state, pairs, [](const std::pair<const char*, const char*>& p) {
      return std::strcmp(p.first, p.second);
    });
  });
  // The dictionary's find with the caller's C string, as a lookup does it:
  // its length taken once, the text compared in place.
  Register("anatomy/dictionary_find_cstring", [&set](benchmark::State& state) {
    LookupLoop(state, set.order, [](const char* k) {
      return dictionary.find(std::string_view(k))->second;
    });
  });
  Register("anatomy/dictionary_find_string", [&set](benchmark::State& state) {
    LookupLoop(state, set.orderStrings, [](const std::string* k) {
      return dictionary.find(*k)->second;
    });
  });
  // The same two on several threads: a search that allocates nothing
  // scales like the floor.
  for (int n : ScalingThreads()) {
    Register("anatomy/dictionary_find_cstring_threads",
             [&set](benchmark::State& state) {
               LookupLoop(state, set.order, [](const char* k) {
                 return dictionary.find(std::string_view(k))->second;
               });
             })
        ->Threads(n);
    Register("anatomy/dictionary_find_string_threads",
             [&set](benchmark::State& state) {
               LookupLoop(state, set.orderStrings, [](const std::string* k) {
                 return dictionary.find(*k)->second;
               });
             })
        ->Threads(n);
  }
}

}  // namespace ryxbench
