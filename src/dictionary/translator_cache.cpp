// SPDX-License-Identifier: Apache-2.0
// The dictionary lookup: cached translators, rebuilt when their files change,
// with English as the fall-back for a language that has no file.
#include "dictionary/translator_cache.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "RyXlateRef.h"
#include "common/cpa_lock.h"
#include "dictionary/real_xlate.h"
#include "rules/ascii_case.h"
#include "rules/dictionary_names.h"
#include "rules/locale.h"

namespace {

// "application|language[|country]", with a backslash before each '|' and
// each backslash inside a part, so that the parts of a key can be told apart
// whatever they contain: the parts A|B, C and A, B|C give the keys A\|B|C and
// A|B\|C. Letters pass unchanged, so two keys are equal, ignoring ASCII case,
// exactly when their parts are. Built on the stack unless it is long: a
// request for a cached translator allocates nothing.
class CacheKey {
 public:
  CacheKey(const char* application, const char* language, const char* country) {
    if (country != nullptr && *country == 0) country = nullptr;
    const std::size_t applicationLength = std::strlen(application);
    const std::size_t languageLength = std::strlen(language);
    const std::size_t countryLength =
        country == nullptr ? 0 : std::strlen(country);
    // Room for every byte escaped and the separators.
    const std::size_t room =
        2 * (applicationLength + languageLength + countryLength) + 2;
    if (room > sizeof m_Inline) {
      m_Long.reset(new char[room]);
      m_Text = m_Long.get();
    }
    char* out = AppendPart(m_Text, application, applicationLength);
    *out++ = '|';
    out = AppendPart(out, language, languageLength);
    if (country != nullptr) {
      *out++ = '|';
      out = AppendPart(out, country, countryLength);
    }
    m_Size = static_cast<std::size_t>(out - m_Text);
  }
  CacheKey(const CacheKey&) = delete;
  CacheKey& operator=(const CacheKey&) = delete;

  std::string_view view() const { return {m_Text, m_Size}; }

 private:
  // Whether one of the eight bytes of `word` is '|' or a backslash.
  static bool HasEscapedByte(uint64_t word) {
    constexpr uint64_t kBytes = 0x0101010101010101u;
    return (ryx::internal::ZeroBytes(word ^ (kBytes * '|')) |
            ryx::internal::ZeroBytes(word ^ (kBytes * '\\'))) != 0;
  }

  // Writes the `length` bytes of `part` at `out`, escaped; returns the end.
  // Eight bytes at a time where none needs a backslash.
  static char* AppendPart(char* out, const char* part, std::size_t length) {
    const char* const end = part + length;
    while (end - part >= 8) {
      uint64_t word;
      std::memcpy(&word, part, 8);
      if (HasEscapedByte(word)) break;
      std::memcpy(out, &word, 8);
      out += 8;
      part += 8;
    }
    for (; part != end; ++part) {
      if (*part == '|' || *part == '\\') *out++ = '\\';
      *out++ = *part;
    }
    return out;
  }

  char m_Inline[128];
  std::unique_ptr<char[]> m_Long;
  char* m_Text = m_Inline;
  std::size_t m_Size = 0;
};

bool IsEnglish(const char* language) {
  return ryx::AsciiCaseCompare(language, ryx::kFallbackDictionaryLanguage) == 0;
}

// The table's step of a lookup, run under c_TableLock: the translator with a
// reference for the caller, or null when the language has no file and the
// request is to be made again for English.
CRyXlate* LookUpLocked(std::string_view key, const char* application,
                       const char* language, const char* country)
    RYX_REQUIRES(CRealRyXlate::c_TableLock) {
  CRealRyXlate::ProcessInit();
  CRealRyXlateCache& cache = CRealRyXlateCache::c_Table();
  const auto entry = cache.Find(key);
  if (entry != cache.m_Table.end()) {
    // Every request asks the files' status: a change is seen by the next
    // request, without anything held between requests.
    if (entry->second->IsDirty()) {
      // The replacement is built before the old translator is let go, so a
      // construction that throws leaves the entry as it was.
      auto fresh = ryx::Ref<CRealRyXlate>::Share(
          new CRealRyXlate(application, language, country));
      if (!fresh->m_Loaded && !IsEnglish(language)) {
        // Its files are gone: answered like a first request, with English.
        cache.Erase(entry);
        return nullptr;
      }
      entry->second = std::move(fresh);
    }
    entry->second->AddRef();  // the caller's reference
    return entry->second.get();
  }
  auto fresh = ryx::Ref<CRealRyXlate>::Share(
      new CRealRyXlate(application, language, country));
  if (!fresh->m_Loaded && !IsEnglish(language)) return nullptr;
  CRealRyXlate* const xlate = cache.Insert(key, std::move(fresh));
  xlate->AddRef();  // the caller's reference
  return xlate;
}

}  // namespace

CRealRyXlateCache::~CRealRyXlateCache() {
  // The translators stay alive: hosts may still hold and use them.
  for (auto& entry : m_Table) entry.second.Detach();
}

CRealRyXlateCache::Table::iterator CRealRyXlateCache::Find(
    std::string_view key) {
  // A host tends to ask for the same translator again and again, spelt the
  // same way: the entry found last is tried first, by its bytes.
  if (m_Last != m_Table.end() && m_Last->first.size() == key.size() &&
      std::memcmp(m_Last->first.data(), key.data(), key.size()) == 0) {
    return m_Last;
  }
  const auto found = m_Table.find(key);
  if (found != m_Table.end()) m_Last = found;
  return found;
}

CRealRyXlate* CRealRyXlateCache::Insert(std::string_view key,
                                        ryx::Ref<CRealRyXlate> translator) {
  CRealRyXlate* const xlate = translator.get();
  m_Table.emplace(std::string(key), std::move(translator));
  m_Last = m_Table.end();  // a rehash moves no entry but leaves iterators stale
  return xlate;
}

void CRealRyXlateCache::Erase(Table::iterator entry) {
  m_Table.erase(entry);
  m_Last = m_Table.end();
}

void CRealRyXlateCache::Clear() {
  m_Table.clear();
  m_Last = m_Table.end();
}

CRealRyXlateCache& CRealRyXlateCache::c_Table() {
  // Made once and never destroyed: other objects' destructors at exit may
  // still look translators up, and the translators it holds stay reachable
  // until the process is gone.
  static CRealRyXlateCache& inst = *new CRealRyXlateCache();
  return inst;
}

CRyXlate* CRyXlate_GetLanguage(const char* application, const char* language,
                               const char* country) {
  if (language == nullptr) language = ryx::kDefaultRequestLanguage;
  const CacheKey key(application, language, country);
  {
    CpaLockGuard guard(CRealRyXlate::c_TableLock);
    if (CRyXlate* xlate =
            LookUpLocked(key.view(), application, language, country)) {
      return xlate;
    }
  }
  return CRyXlate_GetLanguage(application, ryx::kFallbackDictionaryLanguage,
                              nullptr);
}

void CRealRyXlate::ReleaseCache() {
  CpaLockGuard guard(c_TableLock);
  CRealRyXlateCache::c_Table().Clear();
}
