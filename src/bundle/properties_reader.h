// Reading one ".properties" bundle file into a translation table.
//
// The dialect: UTF-8 lines of key=value, split at the first '=', key and value
// trimmed, '#' starting a comment line, backslash escapes and a final
// backslash continuing the value on the next line, keys compared ignoring
// ASCII case, the last value of a key winning. Problems go to std::cerr, each
// prefixed with the file's path (and line number where there is one):
//
//   TranslationTable table;
//   readConfigFile("/opt/app/resources/App_fr.properties", table);
#ifndef RYXLATE_BUNDLE_PROPERTIES_READER_H_
#define RYXLATE_BUNDLE_PROPERTIES_READER_H_

#include <fstream>
#include <string>

#include "bundle/translation_table.h"

// Adds the entries of the file at `path` to `table` (which is not cleared;
// a key already present gets the new value). False when `path` is null or the
// file cannot be opened ("cannot open file: " and the path on std::cerr),
// true otherwise, also when lines were skipped. The caller has exclusive use
// of `table` during the call.
bool readConfigFile(const char* path, TranslationTable& table);

// Reads the next physical line of `in` into `line`, counts it in `lineNumber`
// and returns its text trimmed at both ends, pointing into `line`; null at end
// of file. A line that is not valid UTF-8 is reported with `path` and its
// number and comes back empty; a UTF-8 byte order mark on line 1 is dropped.
char* read_line(const char* path, std::ifstream& in, std::string& line,
                unsigned long& lineNumber);

namespace ryx::internal {
// Whether `length` bytes at `text` are UTF-8 with sequences of up to six
// bytes (RFC 2279), overlong forms rejected. NUL is an ordinary character.
bool IsUtf8(const char* text, std::size_t length);
}  // namespace ryx::internal

#endif  // RYXLATE_BUNDLE_PROPERTIES_READER_H_
