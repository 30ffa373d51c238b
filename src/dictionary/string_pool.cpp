// SPDX-License-Identifier: Apache-2.0
#include "dictionary/string_pool.h"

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
}  // namespace

const char* getStringFromPool(const char* text) {
  if (text == nullptr) return nullptr;
  return getStringFromPool(std::string_view(text));
}

const char* getStringFromPool(std::string_view text) {
  if (text.empty()) return kEmptyText;
  // A text pooled already costs one search.
  const auto found = g_StringPool.find(text);
  if (found != g_StringPool.end()) return *found;
  return ryx::StoreAndInsert(PooledTexts(), g_StringPool, text);
}
