// SPDX-License-Identifier: Apache-2.0
// The dictionary lookup: cached translators, rebuilt when their files change,
// with English as the fall-back for a language that has no file.
#include "dictionary/translator_cache.h"

#include <new>
#include <string>

#include "RyXlateRef.h"
#include "common/cpa_lock.h"
#include "dictionary/change_watch.h"
#include "dictionary/real_xlate.h"
#include "rules/ascii_case.h"

namespace {

// Appends `part` with a backslash before each '|' and each backslash, so that
// the parts of a key can be told apart whatever they contain: the parts
// A|B, C and A, B|C give the keys A\|B|C and A|B\|C. Letters pass unchanged,
// so two keys are equal, ignoring ASCII case, exactly when their parts are.
void AppendKeyPart(std::string& key, const char* part) {
  for (; *part != 0; ++part) {
    if (*part == '|' || *part == '\\') key += '\\';
    key += *part;
  }
}

// "application|language[|country]", each part escaped; parts without '|' or
// backslash give the plain joined form.
std::string CacheKey(const char* application, const char* language,
                     const char* country) {
  std::string key;
  AppendKeyPart(key, application);
  key += '|';
  AppendKeyPart(key, language);
  if (country != nullptr && *country != 0) {
    key += '|';
    AppendKeyPart(key, country);
  }
  return key;
}

bool IsEnglish(const char* language) {
  return ryx::AsciiCaseCompare(language, "EN") == 0;
}

// The table's step of a lookup, run under c_TableLock: the translator with a
// reference for the caller, or null when the language has no file and the
// request is to be made again for English.
CRyXlate* LookUpLocked(const std::string& key, const char* application,
                       const char* language, const char* country)
    RYX_REQUIRES(CRealRyXlate::c_TableLock) {
  CRealRyXlate::ProcessInit();
  auto& table = CRealRyXlateCache::c_Table().m_Table;
  ryx::ChangeWatch& watch = ryx::ChangeWatch::Instance();
  const auto entry = table.find(key);
  if (entry != table.end()) {
    if (watch.IsDirty(*entry->second)) {
      // The replacement is built before the old translator is let go, so a
      // construction that throws leaves the entry as it was.
      auto fresh = ryx::Ref<CRealRyXlate>::Share(
          new CRealRyXlate(application, language, country));
      watch.Forget(*entry->second);
      if (!fresh->m_Loaded && !IsEnglish(language)) {
        // Its files are gone: answered like a first request, with English.
        table.erase(entry);
        return nullptr;
      }
      entry->second = std::move(fresh);
      watch.Watch(*entry->second);
    }
    entry->second->AddRef();  // the caller's reference
    return entry->second.get();
  }
  auto fresh = ryx::Ref<CRealRyXlate>::Share(
      new CRealRyXlate(application, language, country));
  if (!fresh->m_Loaded && !IsEnglish(language)) return nullptr;
  CRealRyXlate* const xlate = fresh.get();
  table.emplace(key, std::move(fresh));
  watch.Watch(*xlate);
  xlate->AddRef();  // the caller's reference
  return xlate;
}

}  // namespace

CRealRyXlateCache::~CRealRyXlateCache() {
  // The translators stay alive: hosts may still hold and use them.
  for (auto& entry : m_Table) entry.second.Detach();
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
  if (language == nullptr) language = "en";
  const std::string key = CacheKey(application, language, country);
  {
    CpaLockGuard guard(CRealRyXlate::c_TableLock);
    if (CRyXlate* xlate = LookUpLocked(key, application, language, country)) {
      return xlate;
    }
  }
  return CRyXlate_GetLanguage(application, "EN", nullptr);
}

void CRealRyXlate::ReleaseCache() {
  CpaLockGuard guard(c_TableLock);
  auto& table = CRealRyXlateCache::c_Table().m_Table;
  ryx::ChangeWatch& watch = ryx::ChangeWatch::Instance();
  for (auto& entry : table) watch.Forget(*entry.second);
  table.clear();  // gives back the table's references
}
