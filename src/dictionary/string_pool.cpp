// SPDX-License-Identifier: Apache-2.0
#include "dictionary/string_pool.h"

#include <memory>

namespace {
// The shared empty text; not a pool entry.
const char kEmptyText[] = "";

// Every pooled text lives in a block that begins with a pointer to the block
// made before it and the text's length (PooledLength); s_NewestText points at
// the newest block. The chain keeps the
// texts reachable for the life of the process, whatever becomes of the pool's
// set, while translators and hosts may still read them.
char* s_NewestText = nullptr;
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
  const std::size_t size = text.size();
  constexpr std::size_t kHeader = sizeof s_NewestText + sizeof size;
  std::unique_ptr<char[]> block(new char[kHeader + size + 1]);
  char* copy = block.get() + kHeader;
  std::memcpy(block.get(), &s_NewestText, sizeof s_NewestText);
  std::memcpy(copy - sizeof size, &size, sizeof size);
  std::memcpy(copy, text.data(), size);
  copy[size] = 0;
  g_StringPool.insert(copy);
  s_NewestText = block.release();  // pooled texts are never freed
  return copy;
}
