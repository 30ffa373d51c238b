#include "dictionary/string_pool.h"

#include <memory>

namespace {
// The shared empty text; not a pool entry.
const char kEmptyText[] = "";
}  // namespace

const char* getStringFromPool(const char* text) {
  if (text == nullptr) return nullptr;
  if (*text == 0) return kEmptyText;
  const auto found = g_StringPool.find(text);
  if (found != g_StringPool.end()) return *found;
  const std::size_t size = std::strlen(text) + 1;
  std::unique_ptr<char[]> copy(new char[size]);
  std::memcpy(copy.get(), text, size);
  g_StringPool.insert(copy.get());
  return copy.release();  // pooled texts live for the life of the process
}
