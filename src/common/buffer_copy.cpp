// SPDX-License-Identifier: Apache-2.0
#include "common/buffer_copy.h"

#include <algorithm>
#include <cstring>

namespace ryx::internal {

void CopyMessage(char* buf, std::size_t size, std::string_view message) {
  if (!IsWritableBuffer(buf, size)) return;
  // The check above keeps size - 1 from wrapping; size 4 and "hello" give length 3, so "hel".
  const std::size_t length = std::min(message.size(), size - 1);
  // An empty view may hold a null pointer, which memcpy must not get.
  if (length != 0) std::memcpy(buf, message.data(), length);
  buf[length] = '\0';
}

void CopyMessageZeroFilled(char* buf, std::size_t size,
                           std::string_view message) {
  if (!IsWritableBuffer(buf, size)) return;
  std::memset(buf, 0, size);
  // The last byte stays zero from the memset and ends the text.
  const std::size_t length = std::min(message.size(), size - 1);
  if (length != 0) std::memcpy(buf, message.data(), length);
}

}  // namespace ryx::internal
