// The per-language cache of ICU's plural rules.
//
// The cache key is the language in lower case, and when there is a country,
// "_" and the country in upper case: "pl", "pt_PT". It is built in a stack
// buffer, so a lookup of a known language allocates nothing; a std::map with
// a transparent order finds it by string_view.
#include "plural_rules.h"

#include <unicode/locid.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace ryx::plus_internal {
namespace {

// Language and country codes are a few letters; anything longer is cut, which
// only makes a nonsense code into another one.
constexpr std::size_t kMaxCodeBytes = 15;

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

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
    return m_Size > m_LanguageSize
               ? std::string(m_Text + m_LanguageSize + 1, m_Size - m_LanguageSize - 1)
               : std::string();
  }

 private:
  char m_Text[2 * kMaxCodeBytes + 2];
  std::size_t m_Size = 0;
  std::size_t m_LanguageSize = 0;
};

class RulesCache {
 public:
  const icu::PluralRules* Find(const RulesKey& key) {
    {
      std::shared_lock<std::shared_mutex> lock(m_Mutex);
      auto found = m_Rules.find(key.View());
      if (found != m_Rules.end()) return found->second.get();
    }
    // Read outside the lock: ICU guards its own data, and two threads that
    // race here only read the same rules twice.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(key.Language().c_str(), key.Country().c_str());
    std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(locale, status));
    if (U_FAILURE(status)) rules.reset();
    std::unique_lock<std::shared_mutex> lock(m_Mutex);
    auto inserted = m_Rules.emplace(std::string(key.View()), std::move(rules));
    return inserted.first->second.get();
  }

 private:
  std::shared_mutex m_Mutex;
  std::map<std::string, std::unique_ptr<const icu::PluralRules>, std::less<>>
      m_Rules;
};

// Never destroyed: hosts may ask for plural forms until the process ends,
// from threads that outlive static destruction.
RulesCache& TheCache() {
  static RulesCache* cache = new RulesCache;
  return *cache;
}

PluralCategory CategoryOfKeyword(const icu::UnicodeString& keyword) {
  // ICU answers one of exactly the six CLDR keywords.
  switch (keyword.length() > 0 ? keyword.charAt(0) : u'?') {
    case u'z': return PluralCategory::kZero;
    case u't': return PluralCategory::kTwo;
    case u'f': return PluralCategory::kFew;
    case u'm': return PluralCategory::kMany;
    case u'o':
      return keyword.length() > 1 && keyword.charAt(1) == u'n'
                 ? PluralCategory::kOne
                 : PluralCategory::kOther;
    default: return PluralCategory::kOther;
  }
}

// ICU selects on a double, which holds every integer up to 2^53 exactly.
// Beyond that a count is replaced by a large one with the same last six
// digits: no CLDR rule looks at more of a large integer than its remainders
// up to one million.
double CountForRules(long long n) {
  unsigned long long magnitude =
      n < 0 ? 0ULL - static_cast<unsigned long long>(n)
            : static_cast<unsigned long long>(n);
  constexpr unsigned long long kExact = 1ULL << 53;
  if (magnitude >= kExact) magnitude = 1000000000000000ULL + magnitude % 1000000ULL;
  return static_cast<double>(magnitude);
}

}  // namespace

const icu::PluralRules* RulesFor(const char* language, const char* country) {
  return TheCache().Find(RulesKey(language, country));
}

PluralCategory SelectCategory(const icu::PluralRules* rules, long long n) {
  if (rules == nullptr) return PluralCategory::kOther;
  return CategoryOfKeyword(rules->select(CountForRules(n)));
}

}  // namespace ryx::plus_internal

namespace ryx {

const char* PluralCategoryName(PluralCategory category) {
  switch (category) {
    case PluralCategory::kZero: return "zero";
    case PluralCategory::kOne: return "one";
    case PluralCategory::kTwo: return "two";
    case PluralCategory::kFew: return "few";
    case PluralCategory::kMany: return "many";
    case PluralCategory::kOther: return "other";
  }
  return "other";
}

PluralCategory SelectPluralCategory(const char* language, const char* country,
                                    long long n) {
  return plus_internal::SelectCategory(
      plus_internal::RulesFor(language, country), n);
}

std::vector<PluralCategory> PluralCategoriesOf(const char* language,
                                               const char* country) {
  const icu::PluralRules* rules = plus_internal::RulesFor(language, country);
  bool present[6] = {false, false, false, false, false, true};
  if (rules != nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
    while (keywords != nullptr && U_SUCCESS(status)) {
      const icu::UnicodeString* keyword = keywords->snext(status);
      if (keyword == nullptr || U_FAILURE(status)) break;
      present[static_cast<int>(plus_internal::CategoryOfKeyword(*keyword))] = true;
    }
  }
  std::vector<PluralCategory> categories;
  for (int i = 0; i < 6; ++i) {
    if (present[i]) categories.push_back(static_cast<PluralCategory>(i));
  }
  return categories;
}

}  // namespace ryx
