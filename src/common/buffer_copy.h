// SPDX-License-Identifier: Apache-2.0
// Copying a finished text into a caller's character buffer, cut to size: the
// one copy of the translators' buffer lookups and the message functions.
#ifndef RYXLATE_COMMON_BUFFER_COPY_H_
#define RYXLATE_COMMON_BUFFER_COPY_H_

#include <cstddef>
#include <string_view>

namespace ryx::internal {

// Copies `message` into `buf` of `size` bytes (the terminating NUL counted):
// whole when it is shorter than `size`, else its first size - 1 bytes, cut
// byte by byte. The buffer always ends with a NUL; the bytes after it are
// left as they were. Nothing is written when `buf` is null or `size` is 0.
void CopyMessage(char* buf, std::size_t size, std::string_view message);

// As CopyMessage, but the whole buffer is first filled with zero bytes, so
// every byte after the message is zero too.
void CopyMessageZeroFilled(char* buf, std::size_t size,
                           std::string_view message);

// Whether a message copied into `buf` of `size` bytes would be written at all.
inline bool IsWritableBuffer(const char* buf, std::size_t size) {
  return buf != nullptr && size != 0;
}

}  // namespace ryx::internal

#endif  // RYXLATE_COMMON_BUFFER_COPY_H_
