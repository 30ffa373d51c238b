// SPDX-License-Identifier: Apache-2.0
// The per-language cache of ICU's plural rules.
//
// The cache key is the language in lower case, and when there is a country,
// "_" and the country in upper case: "pl", "pt_PT". It is built in a stack
// buffer, so a lookup of a known language allocates nothing and takes no
// lock.
#include "plural_rules.h"

#include <unicode/locid.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ryx::plus_internal {
namespace {

// Language and country codes are a few letters; anything longer is cut, which
// only makes a nonsense code into another one.
constexpr std::size_t kMaxCodeBytes = 15;

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The cache key of a language and country, in a caller's buffer.
class RulesKey {
 public:
  RulesKey(const char* language, const char* country) {
    if (language == nullptr || *language == 0) language = "en";
    for (std::size_t i = 0; language[i] != 0 && i < kMaxCodeBytes; ++i) {
      m_Text[m_Size++] = AsciiLower(language[i]);
    }
    m_LanguageSize = m_Size;
    if (country != nullptr && *country != 0) {
      m_Text[m_Size++] = '_';
      for (std::size_t i = 0; country[i] != 0 && i < kMaxCodeBytes; ++i) {
        m_Text[m_Size++] = AsciiUpper(country[i]);
      }
    }
    m_Text[m_Size] = 0;
  }

  std::string_view View() const { return {m_Text, m_Size}; }
  std::string Language() const { return std::string(m_Text, m_LanguageSize); }
  std::string Country() const {
    return m_Size > m_LanguageSize ? std::string(m_Text + m_LanguageSize + 1,
                                                 m_Size - m_LanguageSize - 1)
                                   : std::string();
  }

 private:
  char m_Text[2 * kMaxCodeBytes + 2];
  std::size_t m_Size = 0;
  std::size_t m_LanguageSize = 0;
};

// Readers take no lock: they search the current table, an immutable sorted
// array published through one atomic pointer. A new language is added under
// the writers' mutex by publishing a copy with the new entry; replaced
// tables and all rules are kept until the process ends, since a reader may
// still be searching an older table.
class RulesCache {
 public:
  RulesCache() : m_Current(Keep(std::make_unique<Table>())) {}

  const LanguageRules* Find(const RulesKey& key) {
    if (const Entry* entry =
            Search(*m_Current.load(std::memory_order_acquire), key.View())) {
      return entry->rules;
    }
    // Read outside the mutex: ICU guards its own data, and two threads that
    // race here only read the same rules twice.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(key.Language().c_str(), key.Country().c_str());
    std::unique_ptr<icu::PluralRules> icuRules(
        icu::PluralRules::forLocale(locale, status));
    if (U_FAILURE(status)) icuRules.reset();
    auto rules = std::make_unique<const LanguageRules>(std::move(icuRules));

    std::lock_guard<std::mutex> lock(m_WriteMutex);
    const Table& current = *m_Current.load(std::memory_order_relaxed);
    if (const Entry* entry = Search(current, key.View())) return entry->rules;
    auto next = std::make_unique<Table>(current);
    const LanguageRules* kept = rules.get();
    m_Rules.push_back(std::move(rules));
    Entry entry{std::string(key.View()), kept};
    next->insert(std::lower_bound(next->begin(), next->end(), entry, Before),
                 std::move(entry));
    m_Current.store(Keep(std::move(next)), std::memory_order_release);
    return kept;
  }

 private:
  struct Entry {
    std::string key;
    const LanguageRules* rules;
  };
  using Table = std::vector<Entry>;

  static bool Before(const Entry& a, const Entry& b) { return a.key < b.key; }

  static const Entry* Search(const Table& table, std::string_view key) {
    auto found = std::lower_bound(table.begin(), table.end(), key,
                                  [](const Entry& e, std::string_view k) {
                                    return std::string_view(e.key) < k;
                                  });
    return found != table.end() && found->key == key ? &*found : nullptr;
  }

  const Table* Keep(std::unique_ptr<Table> table) {
    m_Tables.push_back(std::move(table));
    return m_Tables.back().get();
  }

  std::mutex m_WriteMutex;  // guards the two lists and the publication
  std::vector<std::unique_ptr<Table>> m_Tables;
  std::vector<std::unique_ptr<const LanguageRules>> m_Rules;
  std::atomic<const Table*> m_Current;
};

// Never destroyed: hosts may ask for plural forms until the process ends,
// from threads that outlive static destruction.
RulesCache& TheCache() {
  static RulesCache* cache = new RulesCache;
  return *cache;
}

// ICU selects on a double, which holds every integer up to 2^53 exactly.
// Beyond that a count is replaced by a large one with the same last six
// digits: no CLDR rule looks at more of a large integer than its remainders
// up to one million.
double CountForRules(long long n) {
  unsigned long long magnitude = n < 0
                                     ? 0ULL - static_cast<unsigned long long>(n)
                                     : static_cast<unsigned long long>(n);
  constexpr unsigned long long kExact = 1ULL << 53;
  if (magnitude >= kExact)
    magnitude = 1000000000000000ULL + magnitude % 1000000ULL;
  return static_cast<double>(magnitude);
}

}  // namespace

PluralCategory CategoryOfKeyword(const icu::UnicodeString& keyword) {
  // ICU answers one of exactly the six CLDR keywords.
  switch (keyword.length() > 0 ? keyword.charAt(0) : u'?') {
    case u'z':
      return PluralCategory::kZero;
    case u't':
      return PluralCategory::kTwo;
    case u'f':
      return PluralCategory::kFew;
    case u'm':
      return PluralCategory::kMany;
    case u'o':
      return keyword.length() > 1 && keyword.charAt(1) == u'n'
                 ? PluralCategory::kOne
                 : PluralCategory::kOther;
    default:
      return PluralCategory::kOther;
  }
}

LanguageRules::LanguageRules(std::unique_ptr<icu::PluralRules> rules)
    : m_Rules(std::move(rules)) {
  for (int n = 0; n < kKeptCounts; ++n) {
    m_Small[n] = static_cast<uint8_t>(
        m_Rules != nullptr
            ? CategoryOfKeyword(m_Rules->select(static_cast<double>(n)))
            : PluralCategory::kOther);
  }
}

PluralCategory LanguageRules::Select(long long n) const {
  if (n >= 0 && n < kKeptCounts) return static_cast<PluralCategory>(m_Small[n]);
  if (m_Rules == nullptr) return PluralCategory::kOther;
  return CategoryOfKeyword(m_Rules->select(CountForRules(n)));
}

const LanguageRules& RulesFor(const char* language, const char* country) {
  return *TheCache().Find(RulesKey(language, country));
}

}  // namespace ryx::plus_internal

namespace ryx {

const char* PluralCategoryName(PluralCategory category) {
  switch (category) {
    case PluralCategory::kZero:
      return "zero";
    case PluralCategory::kOne:
      return "one";
    case PluralCategory::kTwo:
      return "two";
    case PluralCategory::kFew:
      return "few";
    case PluralCategory::kMany:
      return "many";
    case PluralCategory::kOther:
      return "other";
  }
  return "other";
}

PluralCategory SelectPluralCategory(const char* language, const char* country,
                                    long long n) {
  return plus_internal::RulesFor(language, country).Select(n);
}

std::vector<PluralCategory> PluralCategoriesOf(const char* language,
                                               const char* country) {
  const icu::PluralRules* rules =
      plus_internal::RulesFor(language, country).Icu();
  bool present[6] = {false, false, false, false, false, true};
  if (rules != nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::StringEnumeration> keywords(
        rules->getKeywords(status));
    while (keywords != nullptr && U_SUCCESS(status)) {
      const icu::UnicodeString* keyword = keywords->snext(status);
      if (keyword == nullptr || U_FAILURE(status)) break;
      present[static_cast<int>(plus_internal::CategoryOfKeyword(*keyword))] =
          true;
    }
  }
  std::vector<PluralCategory> categories;
  for (int i = 0; i < 6; ++i) {
    if (present[i]) categories.push_back(static_cast<PluralCategory>(i));
  }
  return categories;
}

}  // namespace ryx
