// SPDX-License-Identifier: Apache-2.0
// CRealRyXlateCache: the process-wide table of dictionary translators.
#ifndef RYXLATE_DICTIONARY_TRANSLATOR_CACHE_H_
#define RYXLATE_DICTIONARY_TRANSLATOR_CACHE_H_

#include <boost/unordered/unordered_flat_map.hpp>
#include <map>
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
// m_Table holds the entries in key order; m_Index finds them by a hash of the
// key, which is what a request searches. Only Insert, Erase and Clear change
// the table, so the two always hold the same keys.
class CRealRyXlateCache {
 public:
  using Table = std::map<std::string, ryx::Ref<CRealRyXlate>, StringILess>;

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
  // Each entry of m_Table by its key; the views point into the keys.
  boost::unordered_flat_map<std::string_view, Table::iterator, FoldedKeyHash,
                            FoldedKeyEqual>
      m_Index RYX_GUARDED_BY(CRealRyXlate::c_TableLock);
  // The entry Find found last, or m_Table.end().
  Table::iterator m_Last RYX_GUARDED_BY(CRealRyXlate::c_TableLock) =
      m_Table.end();
};

#endif  // RYXLATE_DICTIONARY_TRANSLATOR_CACHE_H_
