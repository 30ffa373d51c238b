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

// The text the pool handed out last, and its length. Its texts are stored in
// the order first asked for, and a file read again asks for them in that
// order, so the text stored after it is worth a look before the search.
struct LastPooled {
  const char* text = nullptr;
  std::size_t length = 0;
};
LastPooled g_Last RYX_GUARDED_BY(CRealRyXlate::c_TableLock);

const char* HandOut(const char* pooled, std::size_t length)
    RYX_REQUIRES(CRealRyXlate::c_TableLock) {
  g_Last = {pooled, length};
  return pooled;
}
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
  if (g_Last.text != nullptr &&
      g_TryNextPooled.load(std::memory_order_relaxed)) {
    // Every text of the arena is a pool entry, so an equal one there is the
    // entry the search would find.
    const char* next = PooledTexts().After(g_Last.text, g_Last.length);
    if (next != nullptr && PooledTextEqual()(next, text)) {
      return HandOut(next, text.size());
    }
  }
  // A text pooled already costs one search.
  const auto found = g_StringPool.find(text);
  if (found != g_StringPool.end()) return HandOut(*found, text.size());
  return HandOut(ryx::StoreAndInsert(PooledTexts(), g_StringPool, text),
                 text.size());
}
