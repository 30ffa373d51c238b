// SPDX-License-Identifier: Apache-2.0
// Lookups of one key at a time, the keys in a precomputed random order.
#include <libintl.h>

#include <vector>

#include "benchmarks.h"
#include "common/diagnostics_log.h"
#include "lookup_loop.h"

namespace ryxbench {
namespace {

// Bytes of the buffer of the buffer-form benchmarks; most texts are longer.
constexpr std::size_t kBufferSize = 32;

// Runs once per key set; the size ends each name, so a set of 1000 keys gives
// "hit/properties/1000". The lambdas hold the set by reference and run later, so it must outlive
// the benchmark run.
void RegisterHits(KeySet& set) {
  std::string n = "/" + std::to_string(set.size);
  // A set without this translator registers no benchmark for it, while the peers below are
  // registered in either case.
  if (CRyXlate* t = set.properties) {
    Register("hit/properties" + n, [&set, t](benchmark::State& state) {
      LookupLoop(state, set.order,
                 [t](const char* k) { return t->Translate(k); });
    });
  }
  if (CRyXlate* t = set.dictionary) {
    Register("hit/dictionary" + n, [&set, t](benchmark::State& state) {
      LookupLoop(state, set.order,
                 [t](const char* k) { return t->Translate(k); });
    });
  }
  Register("hit/gettext" + n, [&set](benchmark::State& state) {
    const char* domain = set.gettextDomain.c_str();
    LookupLoop(state, set.order,
               [domain](const char* k) { return dgettext(domain, k); });
  });
  Register("hit/icu" + n, [&set](benchmark::State& state) {
    LookupLoop(state, set.order,
               [&set](const char* k) { return IcuLookup(set.icu, k); });
  });
  // The keys come as ready std::string objects, so no string is built inside the timed lookup. The
  // result of find is dereferenced unchecked, which requires every key of orderStrings to be in
  // the map.
  Register("hit/std_unordered_map" + n, [&set](benchmark::State& state) {
    LookupLoop(state, set.orderStrings, [&set](const std::string* k) {
      return set.stdMap.find(*k)->second.c_str();
    });
  });
  Register("hit/boost_flat_map" + n, [&set](benchmark::State& state) {
    LookupLoop(state, set.orderStrings, [&set](const std::string* k) {
      return set.flatMap.find(*k)->second.c_str();
    });
  });
}

// Second and later misses: every missing key is asked once before timing.
void RegisterMisses(World& world) {
  std::vector<const char*>& order = world.missingOrder;
  KeySet& set = world.small;
  std::vector<std::string>* missingStrings = &world.missing;
  // The first pair spells out its type so that the list's element type can be deduced; the second
  // is converted to it.
  for (auto [name, t] :
       {std::pair<const char*, CRyXlate*>{"properties", set.properties},
        {"dictionary", set.dictionary}}) {
    if (t == nullptr) continue;
    // The init-capture t = t copies the pointer out of the structured binding, which lasts only
    // for this pass of the loop.
    Register(std::string("miss/") + name + "/1000",
             [&order, t = t](benchmark::State& state) {
               g_LogFile = false;
               // This pass is outside the timed loop and repeats whenever the library calls the
               // function again, for example while it settles the iteration count. It comes after
               // g_LogFile is cleared, so both passes run with the same setting.
               for (const char* k : order) t->Translate(k);
               LookupLoop(state, order,
                          [t](const char* k) { return t->Translate(k); });
             });
  }
  Register("miss/gettext/1000", [&order, &set](benchmark::State& state) {
    const char* domain = set.gettextDomain.c_str();
    // For a missing key dgettext returns the key pointer itself, so these lookups still yield a
    // value.
    for (const char* k : order) dgettext(domain, k);
    LookupLoop(state, order,
               [domain](const char* k) { return dgettext(domain, k); });
  });
  Register("miss/icu/1000", [&order, &set](benchmark::State& state) {
    LookupLoop(state, order,
               [&set](const char* k) { return IcuLookup(set.icu, k); });
  });
  Register("miss/std_unordered_map/1000",
           [missingStrings, &set](benchmark::State& state) {
             // The pointers refer to the strings inside world.missing, so that vector must not
             // change while this runs. Building the list before LookupLoop keeps its cost out of
             // the lookups.
             std::vector<const std::string*> keys;
             for (const std::string& k : *missingStrings) keys.push_back(&k);
             LookupLoop(state, keys, [&set](const std::string* k) {
               // A miss yields end(), which may not be dereferenced, so the comparison itself is
               // the result handed back.
               return set.stdMap.find(*k) == set.stdMap.end();
             });
           });
}

// Our translators write into the caller's buffer themselves; the peers only return a pointer, so
// CopyTruncated is added to theirs to compare like with like. The buffer is captured by reference,
// so sizeof inside the lambda is still the array's 32 bytes and not a pointer's size.
void RegisterBufferForms(KeySet& set) {
  for (auto [name, t] :
       {std::pair<const char*, CRyXlate*>{"properties", set.properties},
        {"dictionary", set.dictionary}}) {
    if (t == nullptr) continue;
    Register(std::string("buffer/") + name + "/1000",
             [&set, t = t](benchmark::State& state) {
               char buffer[kBufferSize];
               LookupLoop(state, set.order, [t, &buffer](const char* k) {
                 t->Translate(buffer, sizeof buffer, k, nullptr);
                 // Returning the first byte gives LookupLoop a value that depends on the write
                 // into the buffer.
                 return buffer[0];
               });
             });
  }
  Register("buffer/gettext/1000", [&set](benchmark::State& state) {
    const char* domain = set.gettextDomain.c_str();
    char buffer[kBufferSize];
    LookupLoop(state, set.order, [domain, &buffer](const char* k) {
      CopyTruncated(buffer, sizeof buffer, dgettext(domain, k));
      return buffer[0];
    });
  });
  Register("buffer/std_unordered_map/1000", [&set](benchmark::State& state) {
    char buffer[kBufferSize];
    LookupLoop(state, set.orderStrings, [&set, &buffer](const std::string* k) {
      CopyTruncated(buffer, sizeof buffer, set.stdMap.find(*k)->second.c_str());
      return buffer[0];
    });
  });
}

}  // namespace

// Only hits are registered for both sizes. Misses and buffer forms have "/1000" fixed in their
// names, so passing them another set would mislabel the results or repeat a name.
void RegisterLookupBenchmarks(World& world) {
  RegisterHits(world.small);
  RegisterHits(world.large);
  RegisterMisses(world);
  RegisterBufferForms(world.small);
}

}  // namespace ryxbench
