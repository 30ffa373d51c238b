// SPDX-License-Identifier: Apache-2.0
// The process-wide pool of dictionary texts.
//
// Equal texts of all dictionary translators are stored once and never freed,
// so a pooled pointer stays valid for the life of the process. The pool has
// no lock of its own: every caller holds CRealRyXlate::c_TableLock.
#ifndef RYXLATE_DICTIONARY_STRING_POOL_H_
#define RYXLATE_DICTIONARY_STRING_POOL_H_

#include <boost/unordered/unordered_flat_set.hpp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dictionary/real_xlate.h"
#include "rules/seeded_text_hash.h"

// Places a text by the seeded hash of its bytes (texts come from files, so a
// fixed hash could be fed texts that all collide). Transparent: a pooled C
// string and a string_view of the same bytes hash alike.
struct PooledTextHash {
  using is_transparent = void;
  using is_avalanching = void;
  std::size_t operator()(std::string_view text) const noexcept {
    return static_cast<std::size_t>(
        ryx::internal::SeededTextHash<false>(text.data(), text.size()));
  }
};

// A pooled C string equal, byte by byte, to a C string or to a string_view
// without NUL bytes. In a mixed pair the C string is the pooled one.
struct PooledTextEqual {
  using is_transparent = void;
  bool operator()(const char* a, const char* b) const noexcept {
    return std::strcmp(a, b) == 0;
  }
  bool operator()(const char* pooled, std::string_view text) const noexcept {
    // The view has no NUL byte, so the comparison stops at the pooled text's
    // end when that is shorter.
    return std::strncmp(pooled, text.data(), text.size()) == 0 &&
           pooled[text.size()] == 0;
  }
  bool operator()(std::string_view text, const char* pooled) const noexcept {
    return (*this)(pooled, text);
  }
};

// The pool's set of texts, hashed; the texts themselves live in the pool's
// own TextArena and never move.
using StringPool =
    boost::unordered_flat_set<const char*, PooledTextHash, PooledTextEqual>;

namespace ryx::internal {
// Whether the pool compares a text with the one stored after the text it
// handed out last before it searches (true, the default), or only searches
// (false). The answers are the same either way; tests and fuzz targets
// switch it to compare the two. Thread-safe (an atomic flag).
void TryNextPooledText(bool use) noexcept;
}  // namespace ryx::internal

// The pool; created at load and never destroyed, its texts never freed.
extern StringPool& g_StringPool RYX_GUARDED_BY(CRealRyXlate::c_TableLock);

// The pool's copy of `text`: null gives null, "" one shared empty string,
// anything else a copy made at its first request.
// The caller holds CRealRyXlate::c_TableLock.
const char* getStringFromPool(const char* text)
    RYX_REQUIRES(CRealRyXlate::c_TableLock);
// The same for a text whose length is known (no NUL byte in it); "" gives the
// shared empty string.
const char* getStringFromPool(std::string_view text)
    RYX_REQUIRES(CRealRyXlate::c_TableLock);

#endif  // RYXLATE_DICTIONARY_STRING_POOL_H_
