// SPDX-License-Identifier: Apache-2.0
// Character sets of files the tool reads from other formats, converted with
// the C library's iconv: bytes in a named character set to code points, and
// code points to UTF-8.
#ifndef RYXLATE_TOOLS_TEXT_ENCODING_H_
#define RYXLATE_TOOLS_TEXT_ENCODING_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace ryxtool {

// Decodes `bytes` in the character set `charset` (an iconv name such as
// "ISO-8859-1" or "UTF-8") into code points. On success returns true and
// fills `text`. When the bytes are not valid in that set (for UTF-8 also
// overlong forms, encoded surrogates and truncated sequences) returns false
// with `badOffset` the offset of the first byte that is not; when the set is
// unknown to iconv, returns false with `badOffset` == bytes.size() + 1.
// Thread-safe (each call opens its own converter); throws std::bad_alloc.
bool DecodeText(std::string_view bytes, const char* charset,
                std::u32string& text, std::size_t& badOffset);

// Encodes code points as UTF-8. Every value must be a Unicode scalar value
// (up to U+10FFFF, no surrogate); false when one is not, and `out` is then
// unspecified. Thread-safe; throws std::bad_alloc.
bool EncodeUtf8(std::u32string_view text, std::string& out);

// Whether `bytes` are UTF-8 as gettext, XML and iconv take it (RFC 3629:
// scalar values up to U+10FFFF, no encoded surrogate, no overlong form);
// stricter than the ".properties" reading, which takes sequences of up to six
// bytes. Thread-safe; throws std::bad_alloc.
bool IsUnicodeUtf8(std::string_view bytes);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_TEXT_ENCODING_H_
