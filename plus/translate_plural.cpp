// SPDX-License-Identifier: Apache-2.0
// Plural selection on one translator: `key[n]`, `key[category]`,
// `key[other]`, then `key`.
#include "plural_key.h"
#include "plural_rules.h"

namespace ryx {

const char* TranslatePlural(CRyXlate* translator, const char* key,
                            long long n) {
  if (translator == nullptr || key == nullptr) return nullptr;
  // With English rules and n = 1, the lookups run key[1], key[one], key[other], key, stopping at
  // the first non-null text.
  const PluralCategory category =
      plus_internal::RulesFor(translator->getISO(), translator->getCountry())
          .Select(n);
  plus_internal::PluralKeyBuilder name(key);
  // A negative or larger count has no exact form to look up and starts at its category.
  if (n >= 0 && n <= plus_internal::kMaxExplicitCount) {
    if (const char* text = translator->Translate(name.WithCount(n)))
      return text;
  }
  if (const char* text =
          translator->Translate(name.With(PluralCategoryName(category)))) {
    return text;
  }
  // For kOther the lookup above has already tried this form, so it is not repeated.
  if (category != PluralCategory::kOther) {
    if (const char* text = translator->Translate(name.With("other")))
      return text;
  }
  return translator->Translate(key);
}

}  // namespace ryx
