// SPDX-License-Identifier: Apache-2.0
// A reader of Java-style ".properties" files, the format hosts migrate from.
// It is not this library's dialect (rules/properties_reading.h): it has
// other separators, other comments, Unicode escapes and escapes in keys.
//
// The format, as the reader takes it:
// - The file is ISO-8859-1 or UTF-8 text; lines end at LF, CR or CR LF.
// - White space is space, tab and form feed. Leading white space of every
//   line is skipped; a line with nothing else is blank.
// - A line whose first other character is "#" or "!" is a comment, whole.
// - A line that ends in an odd number of backslashes continues on the next
//   line: the backslash goes, and so does the next line's leading white
//   space. A blank line or the end of the file ends the entry.
// - The key runs up to the first "=", ":" or white space not escaped by a
//   backslash. White space around the separator is skipped, and so is one
//   "=" or ":" after white space; the rest of the line is the value, its
//   trailing white space included.
// - In keys and values "\t", "\n", "\r", "\f" are tab, line feed, carriage
//   return and form feed, "\uXXXX" (four hexadecimal digits) is one UTF-16
//   unit, and a backslash before any other character stands for that
//   character. Adjacent escaped surrogates form one code point.
// - A later entry with the same key (same case) replaces the earlier one;
//   the reader hands both over, in file order.
//
//   std::vector<ryxtool::JavaItem> items;
//   ryxtool::JavaReadError error;
//   if (!ryxtool::ReadJavaProperties(bytes, ryxtool::JavaEncoding::kIso88591,
//   items, error)) ...
#ifndef RYXLATE_TOOLS_JAVA_PROPERTIES_H_
#define RYXLATE_TOOLS_JAVA_PROPERTIES_H_

#include <string>
#include <string_view>
#include <vector>

namespace ryxtool {

enum class JavaEncoding { kIso88591, kUtf8 };

// Parses "ISO-8859-1" or "UTF-8" (ASCII case ignored); false for anything
// else.
bool ParseJavaEncoding(std::string_view name, JavaEncoding& encoding);

// One item of a file, in file order.
struct JavaItem {
  enum class Kind { kEntry, kComment, kBlank };
  Kind kind = Kind::kBlank;
  unsigned long line = 0;  // the first physical line, from 1
  // kEntry: the decoded key and value as code points. An escaped surrogate
  // that has no partner stays in the text as its value (0xD800 to 0xDFFF).
  std::u32string key;
  std::u32string value;
  // kComment: the text after the "#" or "!", as written (not unescaped).
  std::u32string comment;
};

struct JavaReadError {
  unsigned long line = 0;  // the physical line, from 1
  std::string message;
};

// Reads the whole file `bytes` as `encoding`. A UTF-8 byte order mark at the
// start is dropped. False, with `error` set and `items` unspecified, when a
// byte is not valid in the encoding or an "\u" is not followed by four
// hexadecimal digits (the file is then not read at all, as Java-style readers
// refuse it). Keeps no state; throws std::bad_alloc.
bool ReadJavaProperties(std::string_view bytes, JavaEncoding encoding,
                        std::vector<JavaItem>& items, JavaReadError& error);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_JAVA_PROPERTIES_H_
