// SPDX-License-Identifier: Apache-2.0
// CRealRyXlateCache: the process-wide table of dictionary translators.
#ifndef RYXLATE_DICTIONARY_TRANSLATOR_CACHE_H_
#define RYXLATE_DICTIONARY_TRANSLATOR_CACHE_H_

#include <boost/unordered_map.hpp>
#include <string>
#include <string_view>

#include "RyXlateRef.h"
#include "dictionary/dictionary.h"
#include "dictionary/real_xlate.h"

// Maps the cache key "application|language[|country]" (case-insensitive; a
// backslash escapes each '|' and backslash inside a part) to a translator,
// each entry owning the one reference the table holds on it. Guarded by
// CRealRyXlate::c_TableLock.
//
// Entries are placed by the seeded hash of the ASCII-folded key and searched
// with the key as a string_view, so a request builds no std::string. Only
// Insert, Erase and Clear change the table, so the entry found last is
// always one of its entries or end().
class CRealRyXlateCache {
 public:
  using Table = boost::unordered_map<std::string, ryx::Ref<CRealRyXlate>,
                                     FoldedKeyHash, FoldedKeyEqual>;

  CRealRyXlateCache() = default;
  CRealRyXlateCache(const CRealRyXlateCache&) = delete;
  CRealRyXlateCache& operator=(const CRealRyXlateCache&) = delete;
  // Frees the entries; the translators are not released. The one instance
  // is never destroyed.
  virtual ~CRealRyXlateCache() RYX_NO_THREAD_SAFETY_ANALYSIS;

  // The one instance, made at its first use and never destroyed.
  static CRealRyXlateCache& c_Table();

  // The entry of `key` (any letter case), or m_Table.end(). Allocates
  // nothing.
  Table::iterator Find(std::string_view key)
      RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // Adds `translator` under `key`, which has no entry yet, and returns the
  // translator. Throws std::bad_alloc, and then the table is unchanged and
  // `translator`'s reference has been given back.
  CRealRyXlate* Insert(std::string_view key, ryx::Ref<CRealRyXlate> translator)
      RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // Removes the entry at `entry`, giving back the table's reference.
  void Erase(Table::iterator entry) RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // Removes every entry, giving back the table's references.
  void Clear() RYX_REQUIRES(CRealRyXlate::c_TableLock);

  Table m_Table RYX_GUARDED_BY(CRealRyXlate::c_TableLock);

 private:
  // The entry Find found last, or m_Table.end().
  Table::iterator m_Last RYX_GUARDED_BY(CRealRyXlate::c_TableLock) =
      m_Table.end();
};

#endif  // RYXLATE_DICTIONARY_TRANSLATOR_CACHE_H_
