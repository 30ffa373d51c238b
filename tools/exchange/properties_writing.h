// SPDX-License-Identifier: Apache-2.0
// Writing entries of this library's ".properties" dialect so that its reader
// (rules/properties_reading.h) gives back exactly the key and the text
// written.
//
// What the dialect can hold: a key is taken as written between the start of
// the line and the first "=", trimmed, without escapes; so a key cannot hold
// "=", a line end or NUL, cannot start with "#" (the line would be a
// comment) and cannot start or end with white space. A value can hold any
// text but NUL: backslashes and the control characters with an escape
// (\a \b \n \r \t) are escaped, white space at its start is kept by a
// backslash before it, and white space at its end (which the reader would
// trim, and which a backslash cannot keep, since a final backslash continues
// the value) by ending the value with a backslash and an empty line.
//
//   std::string out;
//   if (ryxtool::KeyUnwritableReason(key).empty()) ryxtool::AppendEntry(out,
//   key, value);
#ifndef RYXLATE_TOOLS_PROPERTIES_WRITING_H_
#define RYXLATE_TOOLS_PROPERTIES_WRITING_H_

#include <string>
#include <string_view>

namespace ryxtool {

// Why `key` cannot be the key of an entry, such as "it holds \"=\"", or ""
// when it can. The empty key can be written. Keeps no state.
std::string KeyUnwritableReason(std::string_view key);

// The text to write after "=" for `value`, up to its first NUL (a value
// cannot hold one: callers cut it first). Ends in "\\\n" (a backslash and a
// line end, so that the entry's line end makes the empty line that ends the
// value) when the value ends in white space. Keeps no state; throws
// std::bad_alloc.
std::string EscapedValue(std::string_view value);

// Appends the line (or, for a value ending in white space, the two lines)
// "KEY=VALUE\n" to `out`. `key` must be writable (KeyUnwritableReason).
// When `out` is empty and `key` begins with U+FEFF, an empty line comes
// first, so that the reader does not take it for a byte order mark. A key
// the release gate would warn about for itself alone (a leading "!", a ":")
// is written between "# ryxlate: disable=CODES" and "enable=CODES" comments,
// since it is meant as it stands.
void AppendEntry(std::string& out, std::string_view key,
                 std::string_view value);

// The codes of KeyOnlyCodes (gate/file_checks.h) for `key`, joined by
// ","; "" when there are none.
std::string KeyOnlyCodeList(std::string_view key);

// Appends a comment line "#TEXT\n"; a line end inside `text` starts another
// comment line. Keeps no state.
void AppendComment(std::string& out, std::string_view text);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_PROPERTIES_WRITING_H_
