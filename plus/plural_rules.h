// SPDX-License-Identifier: Apache-2.0
// The CLDR plural rules of a language, read once from ICU and kept for the
// life of the process.
#ifndef RYXLATE_PLUS_PLURAL_RULES_H_
#define RYXLATE_PLUS_PLURAL_RULES_H_

#include <unicode/plurrule.h>

#include <cstdint>
#include <memory>

#include "RyXlatePlus.h"

namespace ryx::plus_internal {

// ICU's rules of one language, with ICU's answers for the small counts that
// most messages see kept beside them, so that those need no call into ICU.
class LanguageRules {
 public:
  // Null rules: ICU has none for the language, and every count is kOther.
  explicit LanguageRules(std::unique_ptr<icu::PluralRules> rules);

  // The category of `n`. Thread-safe; allocates nothing.
  PluralCategory Select(long long n) const;
  // ICU's rules, or null.
  const icu::PluralRules* Icu() const { return m_Rules.get(); }

 private:
  static constexpr int kKeptCounts = 1000;

  std::unique_ptr<icu::PluralRules> m_Rules;
  uint8_t m_Small[kKeptCounts];  // the categories of 0 .. kKeptCounts - 1
};

// The rules of `language` and `country` (null or empty language: "en"; null
// country: none). The first call for a language reads and keeps its rules;
// later calls take no lock and allocate nothing. Thread-safe; the rules are
// never freed.
const LanguageRules& RulesFor(const char* language, const char* country);

// The category ICU gives a keyword ("one", "few", ...).
PluralCategory CategoryOfKeyword(const icu::UnicodeString& keyword);

}  // namespace ryx::plus_internal

#endif  // RYXLATE_PLUS_PLURAL_RULES_H_
