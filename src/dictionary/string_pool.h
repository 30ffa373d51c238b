// The process-wide pool of dictionary texts.
//
// Equal texts of all dictionary translators are stored once and never freed,
// so a pooled pointer stays valid for the life of the process. The pool has
// no lock of its own: every caller holds CRealRyXlate::c_TableLock.
#ifndef RYXLATE_DICTIONARY_STRING_POOL_H_
#define RYXLATE_DICTIONARY_STRING_POOL_H_

#include <cstring>
#include <set>

#include "dictionary/real_xlate.h"

// Orders C strings byte by byte (strcmp).
struct CharStarLess {
  bool operator()(const char* a, const char* b) const {
    return std::strcmp(a, b) < 0;
  }
};

using StringPool = std::set<const char*, CharStarLess>;

// The pool; created at load and never destroyed, its texts never freed.
extern StringPool& g_StringPool RYX_GUARDED_BY(CRealRyXlate::c_TableLock);

// The pool's copy of `text`: null gives null, "" one shared empty string,
// anything else a heap copy made at its first request.
// The caller holds CRealRyXlate::c_TableLock.
const char* getStringFromPool(const char* text)
    RYX_REQUIRES(CRealRyXlate::c_TableLock);

#endif  // RYXLATE_DICTIONARY_STRING_POOL_H_
