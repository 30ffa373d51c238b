// SPDX-License-Identifier: Apache-2.0
// The UTF-8 rule of the ".properties" reader.
#ifndef RYXLATE_RULES_UTF8_H_
#define RYXLATE_RULES_UTF8_H_

#include <cstddef>

namespace ryx {

// Whether `length` bytes at `text` are UTF-8 with sequences of up to six
// bytes (RFC 2279), overlong forms rejected. NUL is an ordinary character.
// Keeps no state.
bool IsUtf8(const char* text, std::size_t length);

}  // namespace ryx

#endif  // RYXLATE_RULES_UTF8_H_
