#include "dictionary/string_pool.h"

#include <memory>

namespace {
// The shared empty text; not a pool entry.
const char kEmptyText[] = "";

// Every pooled text lives in a block that begins with a pointer to the block
// made before it; s_NewestText points at the newest block. The chain keeps the
// texts reachable for the life of the process, whatever becomes of the pool's
// set, while translators and hosts may still read them.
char* s_NewestText = nullptr;
}  // namespace

const char* getStringFromPool(const char* text) {
  if (text == nullptr) return nullptr;
  if (*text == 0) return kEmptyText;
  // One descent: the first text not less than `text` is either `text` or
  // the place to insert it.
  const auto found = g_StringPool.lower_bound(text);
  if (found != g_StringPool.end() && std::strcmp(*found, text) == 0)
    return *found;
  const std::size_t size = std::strlen(text) + 1;
  std::unique_ptr<char[]> block(new char[sizeof s_NewestText + size]);
  char* copy = block.get() + sizeof s_NewestText;
  std::memcpy(block.get(), &s_NewestText, sizeof s_NewestText);
  std::memcpy(copy, text, size);
  g_StringPool.emplace_hint(found, copy);
  s_NewestText = block.release();  // pooled texts are never freed
  return copy;
}
