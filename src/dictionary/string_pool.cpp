// SPDX-License-Identifier: Apache-2.0
#include "dictionary/string_pool.h"

#include <atomic>

#include "common/text_arena.h"

namespace {
// The shared empty text; not a pool entry.
const char kEmptyText[] = "";

// The pooled texts. Made at the first text and never destroyed, so the texts
// stay valid, and reachable, for the life of the process.
ryx::TextArena& PooledTexts() {
  static ryx::TextArena& texts = *new ryx::TextArena();
  return texts;
}

std::atomic<bool> g_TryNextPooled{true};

// The text the pool handed out last. Its texts are stored in the order first
// asked for, and a file read again asks for them in that order, so the text
// stored after it is worth a look before the search.
ryx::NextStoredText g_Last RYX_GUARDED_BY(CRealRyXlate::c_TableLock);
}  // namespace

namespace ryx::internal {
void TryNextPooledText(bool use) noexcept {
  g_TryNextPooled.store(use, std::memory_order_relaxed);
}
}  // namespace ryx::internal

const char* getStringFromPool(const char* text) {
  if (text == nullptr) return nullptr;
  return getStringFromPool(std::string_view(text));
}

const char* getStringFromPool(std::string_view text) {
  if (text.empty()) return kEmptyText;
  if (g_TryNextPooled.load(std::memory_order_relaxed)) {
    // Every text of the arena is a pool entry, so an equal one there is the
    // entry the search would find.
    if (const char* next = g_Last.Match(PooledTexts(), text)) {
      return g_Last.HandOut(next, text.size());
    }
  }
  // A text pooled already costs one search.
  const auto found = g_StringPool.find(text);
  if (found != g_StringPool.end()) return g_Last.HandOut(*found, text.size());
  return g_Last.HandOut(ryx::StoreAndInsert(PooledTexts(), g_StringPool, text),
                        text.size());
}
