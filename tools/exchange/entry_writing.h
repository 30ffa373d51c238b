// SPDX-License-Identifier: Apache-2.0
// Writing one entry in the dialect of a ".properties" or a ".lang" file, so
// that the library's reader gives back exactly the key and the text written.
//
// ".properties": the dialect's own writer (properties_writing.h) escapes the
// value, and a value that ends in white space ends in a lone backslash
// followed by an empty line; a key the reader could not give back (white
// space at an end, "=", a leading "#", a line end) is refused. Here the
// texts are checked first (UTF-8, no NUL), as they come from a
// translator's file.
//
// ".lang": a clause is its keyword, one space and its text, continued on
// "&" lines where the text starts with white space (skipped after the
// keyword) or is too long for one line, so that no part ends in the white
// space the reader strips. A text with a line feed or a NUL, or one that
// ends in white space, cannot be written; nor can a key that starts with
// white space or is empty.
#ifndef RYXLATE_TOOLS_ENTRY_WRITING_H_
#define RYXLATE_TOOLS_ENTRY_WRITING_H_

#include <string>
#include <string_view>
#include <vector>

namespace ryxtool {

// The text after "=" of a ".properties" entry of `value` (UTF-8), and
// whether an empty line must follow it. False with `error` when the value
// is not UTF-8 or holds a NUL.
bool EscapePropertiesValue(std::string_view value, std::string& escaped,
                           bool& emptyLineAfter, std::string& error);

// Whether the reader gives back `key` from a line "KEY=..."; false with
// `error` saying why not.
bool CheckPropertiesKey(std::string_view key, std::string& error);

// The lines of a ".lang" clause: `keyword` ("Key", "Value", ...), then
// `text` (already in the file's character set), each line without its line
// end and at most `lineBytes` bytes long. False with `error` when the text
// cannot be written (see above); `allowEmpty` false refuses an empty text
// and one that starts with white space (keys and button names).
bool LangClauseLines(std::string_view keyword, std::string_view text,
                     bool allowEmpty, std::vector<std::string>& lines,
                     std::string& error, std::size_t lineBytes = 4095);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_ENTRY_WRITING_H_
