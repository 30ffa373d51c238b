// SPDX-License-Identifier: Apache-2.0
// Reading the lines of one ".properties" file, as a stream of entries and
// diagnostics; what a reader keeps of them is up to its visitor.
//
// The dialect: UTF-8 lines of key=value, split at the first "=", key and
// value trimmed, "#" starting a comment line, backslash escapes (\a \b \n \r
// \t, any other character stands for itself) and a final backslash
// continuing the value on the next line, up to an empty line or the end of
// the file. A line that is not UTF-8 is reported and read as an empty line; a
// line without "=" is reported and skipped; a UTF-8 byte order mark on line 1
// is dropped. The library's table keeps, for keys equal but for ASCII case
// (ryx::AsciiEquals), the first spelling and the last value.
//
//   class Keys : public ryx::PropertiesVisitor {
//     std::string& BeginEntry(const char* key, unsigned long line) override
//     {...}
//   };
//   ryx::ReadPropertiesFile(path, keys, sink);
#ifndef RYXLATE_RULES_PROPERTIES_READING_H_
#define RYXLATE_RULES_PROPERTIES_READING_H_

#include <cstddef>
#include <fstream>
#include <iosfwd>
#include <string>
#include <string_view>

#include "rules/diagnostics.h"

namespace ryx {

// How the value of an entry ended.
enum class ValueEnd {
  kLine,       // at a line without a final backslash
  kEmptyLine,  // continued, and ended by an empty (or blank) line
  kEndOfFile,  // continued, and ended by the end of the file
};

// The facts of one entry once its value is complete.
struct PropertiesEntryEnd {
  unsigned long firstLine = 0;  // the line of the key
  unsigned long lastLine = 0;   // the last line read for the value
  ValueEnd end = ValueEnd::kLine;
};

// Receives the entries of one read, in file order, on the reading thread.
class PropertiesVisitor {
 public:
  virtual ~PropertiesVisitor() = default;
  // Once, before the first line: the size of the file in bytes, or 0 when
  // it cannot be told (so a table can reserve room).
  virtual void Start(std::streamoff /*fileBytes*/) {}
  // An entry begins: its trimmed key as spelled (NUL-terminated, valid during
  // the call only) and its line. Returns the string the value is read into;
  // the reader clears it first and appends the unescaped value, and the
  // string must stay valid until EndEntry.
  virtual std::string& BeginEntry(const char* key, unsigned long line) = 0;
  // What the reader calls: BeginEntry with the key's length in bytes
  // (std::strlen(key)), for a visitor that would measure it otherwise.
  virtual std::string& BeginSizedEntry(const char* key, std::size_t /*length*/,
                                       unsigned long line) {
    return BeginEntry(key, line);
  }
  // The entry begun last is complete.
  virtual void EndEntry(const PropertiesEntryEnd& /*facts*/) {}
  // What the reader calls instead of the three above for an entry whose
  // line holds no backslash, so that its value is the line's text after the
  // "=", trimmed: the key as BeginSizedEntry has it and the value, both
  // valid during the call only. By default BeginSizedEntry, the value given
  // to its string, and EndEntry; a visitor that keeps the value itself may
  // take it from here without the copy.
  virtual void PlainEntry(const char* key, std::size_t keyLength,
                          std::string_view value,
                          const PropertiesEntryEnd& facts);

  // The hooks below tell a checker what the reader reads past; a loader
  // leaves them alone. `text` is valid during the call only.
  //
  // A comment line, trimmed, from its "#" on.
  virtual void Comment(const char* /*text*/, unsigned long /*line*/) {}
  // A line read as the continuation of the value begun last, trimmed, before
  // its escapes are read; an empty line, which ends the value, is not one.
  virtual void Continued(const char* /*text*/, unsigned long /*line*/) {}
  // A backslash before `escaped`, which is no escape of the dialect: the
  // character stands for itself, at byte `offset` of the value.
  virtual void LiteralEscape(char /*escaped*/, std::size_t /*offset*/,
                             unsigned long /*line*/) {}
};

// Reads the file at `path`: entries to `visitor`, diagnostics to `sink` (file
// `path`). False when `path` is null (nothing reported) or the file cannot be
// opened (reported as kPropertiesCannotOpen); true otherwise, also when lines
// were skipped. May throw std::bad_alloc, and whatever the visitor throws.
bool ReadPropertiesFile(const char* path, PropertiesVisitor& visitor,
                        DiagnosticSink& sink);

// Reads the next physical line of `in` into `line`, counts it in `lineNumber`
// and returns its text trimmed at both ends, pointing into `line`; null at
// end of file. A line that is not UTF-8 is reported to `sink` with `path` and
// comes back empty; a UTF-8 byte order mark on line 1 is dropped.
char* ReadPropertiesLine(const char* path, std::istream& in, std::string& line,
                         unsigned long& lineNumber, DiagnosticSink& sink);

}  // namespace ryx

#endif  // RYXLATE_RULES_PROPERTIES_READING_H_
