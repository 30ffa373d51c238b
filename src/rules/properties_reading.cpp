// SPDX-License-Identifier: Apache-2.0
#include "rules/properties_reading.h"

#include <cstring>
#include <istream>

#include "rules/utf8.h"
#include "ryi18n.h"

namespace ryx {

namespace {

// Appends the unescaped form of `text` (line `line`) to `value`, telling
// `visitor` of each escape that stands for its character. Returns true when
// `text` ends in a lone backslash, i.e. the value continues on the next line.
// The text between backslashes is appended as one run.
bool AppendUnescaped(const char* text, std::string& value,
                     PropertiesVisitor& visitor, unsigned long line) {
  const char* p = text;
  while (const char* slash = std::strchr(p, '\\')) {
    value.append(p, slash);
    p = slash + 1;
    switch (*p) {
      case 0:
        return true;
      case 'a':
        value += '\a';
        break;
      case 'b':
        value += '\b';
        break;
      case 'n':
        value += '\n';
        break;
      case 'r':
        value += '\r';
        break;
      case 't':
        value += '\t';
        break;
      default:
        visitor.LiteralEscape(*p, value.size(), line);
        value += *p;
        break;
    }
    ++p;
  }
  value.append(p);
  return false;
}

// The size of the file behind `in` in bytes, 0 when it cannot be told.
// Leaves the stream at its first byte.
std::streamoff FileBytes(std::istream& in) {
  const std::streamoff size = in.seekg(0, std::ios_base::end).tellg();
  in.clear();
  in.seekg(0, std::ios_base::beg);
  return size > 0 ? size : 0;
}

void ReportLine(DiagnosticSink& sink, const char* path, unsigned long line,
                DiagnosticKind kind, std::string_view message) {
  sink.Report({path, line, kind, message});
}

}  // namespace

char* ReadPropertiesLine(const char* path, std::istream& in, std::string& line,
                         unsigned long& lineNumber, DiagnosticSink& sink) {
  std::getline(in, line);
  if (in.fail() || in.bad()) return nullptr;
  ++lineNumber;
  if (!IsUtf8(line.data(), line.size())) {
    ReportLine(sink, path, lineNumber, DiagnosticKind::kPropertiesNotUtf8,
               text::kNotUtf8);
    line.clear();
  }
  char* trimmed = line.data();
  if (lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) trimmed += 3;
  return RyUTF8Trim(trimmed, kRyTrimBoth, 0, nullptr);
}

bool ReadPropertiesFile(const char* path, PropertiesVisitor& visitor,
                        DiagnosticSink& sink) {
  if (path == nullptr) return false;
  std::ifstream in;
  RyIfstreamOpen(in, path, std::ios_base::in);
  if (in.fail() || in.bad()) {
    std::string message(text::kCannotOpen);
    message += path;
    sink.Report({path, 0, DiagnosticKind::kPropertiesCannotOpen, message});
    return false;
  }
  visitor.Start(FileBytes(in));
  std::string line;
  unsigned long lineNumber = 0;
  while (char* content = ReadPropertiesLine(path, in, line, lineNumber, sink)) {
    if (*content == 0) continue;
    if (*content == '#') {
      visitor.Comment(content, lineNumber);
      continue;
    }
    char* equals = std::strchr(content, '=');
    if (equals == nullptr) {
      ReportLine(sink, path, lineNumber, DiagnosticKind::kPropertiesNoSeparator,
                 text::kNoSeparator);
      continue;
    }
    *equals = 0;
    PropertiesEntryEnd facts;
    facts.firstLine = lineNumber;
    std::string& value = visitor.BeginEntry(
        RyUTF8Trim(content, kRyTrimBoth, 0, nullptr), lineNumber);
    value.clear();
    bool continues =
        AppendUnescaped(RyUTF8Trim(equals + 1, kRyTrimBoth, 0, nullptr), value,
                        visitor, lineNumber);
    while (continues) {
      const char* next = ReadPropertiesLine(path, in, line, lineNumber, sink);
      if (next == nullptr) {
        facts.end = ValueEnd::kEndOfFile;
        break;
      }
      if (*next == 0) {
        facts.end = ValueEnd::kEmptyLine;
        break;
      }
      visitor.Continued(next, lineNumber);
      continues = AppendUnescaped(next, value, visitor, lineNumber);
    }
    facts.lastLine = lineNumber;
    visitor.EndEntry(facts);
  }
  return true;
}

}  // namespace ryx
