// SPDX-License-Identifier: Apache-2.0
// CRealRyXlateCache: the process-wide table of dictionary translators.
#ifndef RYXLATE_DICTIONARY_TRANSLATOR_CACHE_H_
#define RYXLATE_DICTIONARY_TRANSLATOR_CACHE_H_

#include <map>
#include <string>

#include "RyXlateRef.h"
#include "dictionary/dictionary.h"
#include "dictionary/real_xlate.h"

// Maps the cache key "application|language[|country]" (case-insensitive; a
// backslash escapes each '|' and backslash inside a part) to a translator,
// each entry owning the one reference the table holds on it. Guarded by
// CRealRyXlate::c_TableLock.
class CRealRyXlateCache {
 public:
  CRealRyXlateCache() = default;
  CRealRyXlateCache(const CRealRyXlateCache&) = delete;
  CRealRyXlateCache& operator=(const CRealRyXlateCache&) = delete;
  // Frees the entries; the translators are not released. The one instance
  // is never destroyed.
  virtual ~CRealRyXlateCache() RYX_NO_THREAD_SAFETY_ANALYSIS;

  // The one instance, made at its first use and never destroyed.
  static CRealRyXlateCache& c_Table();

  std::map<std::string, ryx::Ref<CRealRyXlate>, StringILess> m_Table
      RYX_GUARDED_BY(CRealRyXlate::c_TableLock);
};

#endif  // RYXLATE_DICTIONARY_TRANSLATOR_CACHE_H_
