// SPDX-License-Identifier: Apache-2.0
#include "rules/properties_reading.h"

#include <cstring>
#include <istream>
#include <string_view>

#include "rules/line_source.h"
#include "rules/utf8.h"
#include "ryi18n.h"

namespace ryx {

namespace {

// Appends the unescaped form of `text` (line `line`; no NUL byte in it) to
// `value`, telling `visitor` of each escape that stands for its character.
// Returns true when `text` ends in a lone backslash, i.e. the value continues
// on the next line. The text between backslashes is appended as one run.
bool AppendUnescaped(std::string_view text, std::string& value,
                     PropertiesVisitor& visitor, unsigned long line) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (const auto* slash = static_cast<const char*>(
             std::memchr(p, '\\', static_cast<std::size_t>(end - p)))) {
    value.append(p, slash);
    p = slash + 1;
    if (p == end) return true;
    switch (*p) {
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
  value.append(p, end);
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

// The end of a text that RyUTF8Trim has just trimmed in place, from `begin`
// (its result) and `oldEnd`, where the text ended before, without measuring
// it again. The trim wrote a NUL after the last character it kept, and the
// bytes it cut between there and `oldEnd` are white space, which is never
// NUL nor above ' '; the text itself holds no NUL. So a walk back from
// `oldEnd` over such bytes meets that NUL when the trim cut anything, and
// otherwise a byte above ' ' or `begin`.
char* TrimmedEnd(char* begin, char* oldEnd) {
  char* end = oldEnd;
  while (end > begin && end[-1] != 0 &&
         static_cast<unsigned char>(end[-1]) <= ' ') {
    --end;
  }
  return end > begin && end[-1] == 0 ? end - 1 : oldEnd;
}

void ReportLine(DiagnosticSink& sink, const char* path, unsigned long line,
                DiagnosticKind kind, std::string_view message) {
  sink.Report({path, line, kind, message});
}

// The text of physical line `lineNumber` (its bytes at `line`, followed by a
// NUL; `textSize` of them before its first NUL byte; `utf8`: whether they
// are all UTF-8), trimmed at both ends, in place. A line
// that is not UTF-8 is reported and comes back empty; a UTF-8 byte order mark
// on line 1 is dropped. Where the trimmed text ends goes to `textEnd` unless
// it is null.
char* LineText(const char* path, char* line, std::size_t textSize, bool utf8,
               unsigned long lineNumber, DiagnosticSink& sink, char** textEnd) {
  if (!utf8) {
    ReportLine(sink, path, lineNumber, DiagnosticKind::kPropertiesNotUtf8,
               text::kNotUtf8);
    *line = 0;
    if (textEnd != nullptr) *textEnd = line;
    return line;
  }
  char* text = line;
  if (lineNumber == 1 && textSize >= 3 &&
      std::memcmp(line, "\xEF\xBB\xBF", 3) == 0) {
    text += 3;
    textSize -= 3;
  }
  // An empty text is measured again by the trim, as 0 bytes.
  char* const trimmed = RyUTF8Trim(text, kRyTrimBoth, textSize, nullptr);
  if (textEnd != nullptr) *textEnd = TrimmedEnd(trimmed, text + textSize);
  return trimmed;
}

// The next physical line of `lines` as LineText gives it, counted in
// `lineNumber`; null at the end of the file or at a read error.
char* NextLineText(const char* path, LineSource& lines,
                   unsigned long& lineNumber, DiagnosticSink& sink,
                   char** textEnd = nullptr) {
  if (!lines.Next()) return nullptr;
  ++lineNumber;
  return LineText(path, lines.data(), lines.textSize(), lines.meetsRule(),
                  lineNumber, sink, textEnd);
}

}  // namespace

void PropertiesVisitor::PlainEntry(const char* key, std::size_t keyLength,
                                   std::string_view value,
                                   const PropertiesEntryEnd& facts) {
  BeginSizedEntry(key, keyLength, facts.firstLine).assign(value);
  EndEntry(facts);
}

char* ReadPropertiesLine(const char* path, std::istream& in, std::string& line,
                         unsigned long& lineNumber, DiagnosticSink& sink) {
  std::getline(in, line);
  if (in.fail() || in.bad()) return nullptr;
  ++lineNumber;
  const std::size_t nul = line.find('\0');
  return LineText(path, line.data(),
                  nul == std::string::npos ? line.size() : nul,
                  IsUtf8(line.data(), line.size()), lineNumber, sink, nullptr);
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
  LineSource lines(in, IsUtf8);
  unsigned long lineNumber = 0;
  char* contentEnd = nullptr;
  while (char* content =
             NextLineText(path, lines, lineNumber, sink, &contentEnd)) {
    if (*content == 0) continue;
    if (*content == '#') {
      visitor.Comment(content, lineNumber);
      continue;
    }
    // The key and the value are parts of the text, whose end is known.
    char* equals = static_cast<char*>(std::memchr(
        content, '=', static_cast<std::size_t>(contentEnd - content)));
    if (equals == nullptr) {
      ReportLine(sink, path, lineNumber, DiagnosticKind::kPropertiesNoSeparator,
                 text::kNoSeparator);
      continue;
    }
    // Asked before the line changes: most lines hold no backslash, and a
    // search per block settles that for all of them.
    const bool escapes = lines.LineHolds('\\');
    *equals = 0;
    PropertiesEntryEnd facts;
    facts.firstLine = facts.lastLine = lineNumber;
    // A key of white space only is trimmed to nothing, with its length
    // measured by the trim.
    char* const key =
        RyUTF8Trim(content, kRyTrimBoth,
                   static_cast<std::size_t>(equals - content), nullptr);
    const auto keyLength =
        static_cast<std::size_t>(TrimmedEnd(key, equals) - key);
    // The line's text has no white space at its end, so the trimmed value
    // ends where the text does.
    const char* valueText = RyUTF8Trim(
        equals + 1, kRyTrimBoth,
        static_cast<std::size_t>(contentEnd - (equals + 1)), nullptr);
    const std::string_view valueView(
        valueText, static_cast<std::size_t>(contentEnd - valueText));
    if (!escapes) {
      visitor.PlainEntry(key, keyLength, valueView, facts);
      continue;
    }
    std::string& value = visitor.BeginSizedEntry(key, keyLength, lineNumber);
    value.clear();
    bool continues = AppendUnescaped(valueView, value, visitor, lineNumber);
    while (continues) {
      const char* next = NextLineText(path, lines, lineNumber, sink);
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
