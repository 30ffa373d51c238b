// SPDX-License-Identifier: Apache-2.0
// Plural selection: a TranslatePlural hit beside the plain hit of the key it
// resolves to and ICU's own PluralRules::select, on the Polish plural bundle.
#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <memory>
#include <string>
#include <vector>

#include "RyXlatePlus.h"
#include "benchmarks.h"
#include "data_model.h"
#include "lookup_loop.h"
#include "plural_data.h"
#include "ratio_table.h"

namespace ryxbench {
namespace {

// One lookup: a key and a count. Counts of 100 and more have no explicit
// form to try, smaller ones try `key[n]` first (a repeated miss). Counts
// below 1000 have their category kept per language; larger ones ask ICU.
struct PluralLookup {
  const char* key;
  long long n;
  std::string resolved;  // `key[category]`, the form TranslatePlural answers
};

struct PluralWorld {
  CRyXlate* translator = nullptr;
  std::unique_ptr<icu::PluralRules> rules;
  std::vector<std::string> keys;
  std::vector<PluralLookup> large;  // counts from 100 up
  std::vector<PluralLookup> small;  // counts below 100
  std::vector<PluralLookup> huge;   // counts from 1,000,000 up
  std::vector<const PluralLookup*> largeOrder;
  std::vector<const PluralLookup*> smallOrder;
  std::vector<const PluralLookup*> hugeOrder;
};

PluralWorld& ThePluralWorld() {
  static PluralWorld* world = new PluralWorld;
  return *world;
}

void Fill(PluralWorld& w, std::vector<PluralLookup>& lookups,
          std::vector<const PluralLookup*>& order, long long base) {
  const std::vector<std::size_t> permutation = MakeKeyOrder(kPluralKeys, 17);
  for (std::size_t i = 0; i < kPluralKeys; ++i) {
    const long long n = base + static_cast<long long>(permutation[i] % 100);
    const char* key = w.keys[i].c_str();
    const char* category = ryx::PluralCategoryName(
        ryx::SelectPluralCategory(kPluralLocale, "", n));
    lookups.push_back({key, n, std::string(key) + "[" + category + "]"});
  }
  for (std::size_t i : permutation) order.push_back(&lookups[i]);
}

}  // namespace

void RegisterPluralBenchmarks(World&) {
  PluralWorld& w = ThePluralWorld();
  w.translator = CRyXlate::GetBundle(kPluralBundle, kPluralLocale);
  if (w.translator == nullptr || w.translator->getInc() != 0) return;
  UErrorCode status = U_ZERO_ERROR;
  w.rules.reset(
      icu::PluralRules::forLocale(icu::Locale(kPluralLocale), status));
  if (U_FAILURE(status)) return;
  w.keys = MakeKeys(kPluralKeys);
  Fill(w, w.large, w.largeOrder, 100);
  Fill(w, w.small, w.smallOrder, 0);
  Fill(w, w.huge, w.hugeOrder, 1000000);
  CRyXlate* t = w.translator;
  for (const PluralLookup& l : w.small)
    ryx::TranslatePlural(t, l.key, l.n);  // first misses

  Register("plural/translate_plural", [&w, t](benchmark::State& state) {
    LookupLoop(state, w.largeOrder, [t](const PluralLookup* l) {
      return ryx::TranslatePlural(t, l->key, l->n);
    });
  });
  // The same from several threads: a known language's rules are found
  // without a lock.
  auto* threaded = Register(
      "plural/translate_plural_threads", [&w, t](benchmark::State& state) {
        LookupLoop(state, w.largeOrder, [t](const PluralLookup* l) {
          return ryx::TranslatePlural(t, l->key, l->n);
        });
      });
  for (int n : ScalingThreads()) threaded->Threads(n);
  Register("plural/translate_plural_explicit_miss",
           [&w, t](benchmark::State& state) {
             LookupLoop(state, w.smallOrder, [t](const PluralLookup* l) {
               return ryx::TranslatePlural(t, l->key, l->n);
             });
           });
  Register("plural/translate_plural_large_counts",
           [&w, t](benchmark::State& state) {
             LookupLoop(state, w.hugeOrder, [t](const PluralLookup* l) {
               return ryx::TranslatePlural(t, l->key, l->n);
             });
           });
  Register("plural/plain_hit", [&w, t](benchmark::State& state) {
    LookupLoop(state, w.largeOrder, [t](const PluralLookup* l) {
      return t->Translate(l->resolved.c_str());
    });
  });
  Register("plural/icu_select", [&w](benchmark::State& state) {
    const icu::PluralRules* rules = w.rules.get();
    LookupLoop(state, w.largeOrder, [rules](const PluralLookup* l) {
      return rules->select(static_cast<double>(l->n)).length();
    });
  });
}

}  // namespace ryxbench
