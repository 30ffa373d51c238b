// SPDX-License-Identifier: Apache-2.0
// The UTF-8 rule of the ".properties" reader.
#ifndef RYXLATE_RULES_UTF8_H_
#define RYXLATE_RULES_UTF8_H_

#include <cstddef>

namespace ryx {

// Whether `length` bytes at `text` are UTF-8 with sequences of up to six
// bytes (RFC 2279), overlong forms rejected. NUL is an ordinary character.
// Keeps no state. Where the processor has SSE2, a pass over blocks of sixteen
// bytes settles texts of ASCII and the usual two- and three-byte characters
// first; any other text is checked character by character.
bool IsUtf8(const char* text, std::size_t length);

namespace internal {

// Whether IsUtf8 tries the pass over blocks first (true, the default) or
// checks every text character by character (false). The answers are the
// same either way; tests and fuzz targets switch it to compare the two.
// Thread-safe (an atomic flag).
void UseUtf8Blocks(bool use) noexcept;

}  // namespace internal

}  // namespace ryx

#endif  // RYXLATE_RULES_UTF8_H_
