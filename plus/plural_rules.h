// The CLDR plural rules of a language, read once from ICU and kept for the
// life of the process.
#ifndef RYXLATE_PLUS_PLURAL_RULES_H_
#define RYXLATE_PLUS_PLURAL_RULES_H_

#include <unicode/plurrule.h>

#include "RyXlatePlus.h"

namespace ryx::plus_internal {

// The rules of `language` and `country` (null or empty language: "en"; null
// country: none), or null when ICU has none for them. The first call for a
// language reads and keeps its rules; later calls take a shared lock and
// allocate nothing. Thread-safe; the rules are never freed.
const icu::PluralRules* RulesFor(const char* language, const char* country);

// The category of `n` under `rules`; kOther when `rules` is null.
PluralCategory SelectCategory(const icu::PluralRules* rules, long long n);

}  // namespace ryx::plus_internal

#endif  // RYXLATE_PLUS_PLURAL_RULES_H_
