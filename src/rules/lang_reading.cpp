// SPDX-License-Identifier: Apache-2.0
#include "rules/lang_reading.h"

#include <cstring>
#include <limits>
#include <string_view>

#include "rules/ascii_case.h"
#include "rules/line_source.h"

namespace ryx {

namespace {

// The six white-space characters skipped before a keyword and its text.
bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// The characters removed from the end of every line.
bool IsTrailingSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

const char* SkipWhiteSpace(const char* text) {
  while (IsWhiteSpace(*text)) ++text;
  return text;
}

// `text` begins with `keyword`, ignoring the case of ASCII letters. (A
// keyword written as a literal has its length counted by the compiler.)
bool StartsWith(const char* text, std::string_view keyword) {
  return AsciiCaseCompareN(text, keyword.data(), keyword.size()) == 0;
}

// `text` is exactly `keyword` (a NUL-terminated text), ignoring the case of
// ASCII letters. The keyword's NUL takes part, so the comparison stops
// within the keyword's length instead of measuring the whole line.
bool IsWhole(const char* text, std::string_view keyword) {
  return AsciiCaseCompareN(text, keyword.data(), keyword.size() + 1) == 0;
}

// "#", ";" or "//" after the leading white space.
bool IsComment(const char* text) {
  return text[0] == '#' || text[0] == ';' || (text[0] == '/' && text[1] == '/');
}

// The header keywords; kDirectory stands for the "Directory " line.
enum class Header {
  kLongName,
  kImageDir,
  kCharset,
  kPromptSuffix,
  kDirectory,
  kDebug,
  kDirection,
};

struct HeaderKeyword {
  const char* keyword;  // compared with its trailing space, if any
  Header header;
  bool wholeLine;  // the line must be the keyword and nothing else
};

// The header directives in the order in which they are tried.
constexpr HeaderKeyword kHeaderKeywords[] = {
    {"Long Name ", Header::kLongName, false},
    {"LongName ", Header::kLongName, false},
    {"Name ", Header::kLongName, false},
    {"Description ", Header::kLongName, false},
    {"Images ", Header::kImageDir, false},
    {"Image Directory ", Header::kImageDir, false},
    {"Image Path ", Header::kImageDir, false},
    {"Charset ", Header::kCharset, false},
    {"Character Set ", Header::kCharset, false},
    {"Prompt Suffix ", Header::kPromptSuffix, false},
    {"Directory ", Header::kDirectory, false},
    {"Debug", Header::kDebug, true},
    {"Direction ", Header::kDirection, false},
};

}  // namespace

void LangReader::Read(std::istream& in, LangVisitor& visitor) {
  Clear();
  m_AtEnd = false;
  LineSource lines(in);
  bool inHeader = true;
  bool headerSeen = false;
  while (ReadLine(lines)) {
    std::size_t length = m_LineLength;  // a NUL byte ends the line
    visitor.Line(std::string_view(m_Line, length), m_LineNumber, m_LineCut);
    while (length > 0 && IsTrailingSpace(m_Line[length - 1])) {
      m_Line[--length] = 0;
    }
    m_LineEnd = m_Line + length;
    m_Cursor = SkipWhiteSpace(m_Line);
    if (IsComment(m_Cursor)) {
      visitor.Comment(m_Cursor, m_LineNumber);
      continue;
    }
    if (*m_Cursor == 0) {
      if (headerSeen) inHeader = false;
      continue;
    }
    if (inHeader) {
      if (ProcessHeaderLine(visitor)) headerSeen = true;
    } else {
      ProcessBodyLine(visitor);
    }
  }
  FinishEntry(visitor);
  m_Line = m_Empty;  // the source and its buffer end here
}

bool LangReader::ReadLine(LineSource& lines) {
  if (m_AtEnd) return false;
  m_LineCut = false;
  // The pending entry's texts lie in the lines read so far, until a read of
  // the stream moves them.
  if (!lines.NextStaysInBuffer()) {
    m_Name.Own();
    m_Text.Own();
  }
  if (lines.Next()) {
    ++m_LineNumber;
    m_Line = lines.data();
    m_LineLength = lines.textSize();
    if (lines.size() >= kLangLineSize) {
      // Longer than the buffer of a line holds: what fits is the line, and
      // the rest of the physical line is skipped.
      m_LineCut = true;
      m_Line[kLangLineSize - 1] = 0;
      if (m_LineLength > kLangLineSize - 1) m_LineLength = kLangLineSize - 1;
    }
    return true;
  }
  m_AtEnd = true;
  // A last line without "\n" stays the current line (the source keeps its
  // buffer); otherwise the current line is the empty one read last.
  if (!lines.failed() && !lines.endedAtLineStart()) return false;
  m_Line = m_Empty;
  m_Empty[0] = 0;
  m_LineLength = 0;
  ++m_LineNumber;
  // The read that failed counts, and ends the load; after a final "\n" (or
  // in an empty stream) one more, empty line is read.
  return !lines.failed();
}

void LangReader::Clear() {
  m_KeyPending = false;
  m_ButtonPending = false;
  m_ValuePending = false;
  m_LabelPending = false;
  m_Name.Clear();
  m_Text.Clear();
}

LangHeldEntry LangReader::Held() const {
  LangHeldEntry held;
  if (m_KeyPending || m_ValuePending) {
    held.by = LangHeldEntry::Opened::kKey;
  } else if (m_ButtonPending || m_LabelPending) {
    held.by = LangHeldEntry::Opened::kButton;
  } else {
    return held;
  }
  held.line = static_cast<unsigned long>(m_Facts.firstLine);
  held.complete = m_ValuePending || m_LabelPending;
  return held;
}

void LangReader::Report(DiagnosticKind kind, std::string_view message,
                        LangHeldEntry held) {
  std::string line(message);
  line += m_FileName;
  line += text::kAtLine;
  line += std::to_string(m_LineNumber);
  line += text::kLineSeparator;
  line += m_Line;
  m_Sink.Report(
      {m_FileName, static_cast<unsigned long>(m_LineNumber), kind, line, held});
}

const char* LangReader::TextAfter(std::size_t skip) const {
  return SkipWhiteSpace(m_Cursor + skip);
}

std::string_view LangReader::Rest(const char* from) const {
  // The line's text holds no NUL byte before m_LineEnd, and a NUL there.
  return std::string_view(from, static_cast<std::size_t>(m_LineEnd - from));
}

bool LangReader::ProcessHeaderLine(LangVisitor& visitor) {
  for (const HeaderKeyword& entry : kHeaderKeywords) {
    const bool matches = entry.wholeLine ? IsWhole(m_Cursor, entry.keyword)
                                         : StartsWith(m_Cursor, entry.keyword);
    if (!matches) continue;
    const char* value = TextAfter(std::strlen(entry.keyword));
    switch (entry.header) {
      case Header::kLongName:
        visitor.Directive(LangDirective::kLongName, value);
        break;
      case Header::kImageDir:
        visitor.Directive(LangDirective::kImageDir, value);
        break;
      case Header::kCharset:
        ProcessCharset(visitor, value);
        break;
      case Header::kPromptSuffix:
        visitor.Directive(LangDirective::kPromptSuffix, value);
        break;
      case Header::kDirectory: {
        const char* end = std::strchr(value, ' ');
        if (end == nullptr) end = value + std::strlen(value);
        visitor.Directory(
            std::string_view(value, static_cast<std::size_t>(end - value)),
            SkipWhiteSpace(end));
        break;
      }
      case Header::kDebug:
        visitor.Directive(LangDirective::kDebug, "");
        break;
      case Header::kDirection:
        // Only the exact capitals count; anything else leaves it unchanged.
        if (std::strcmp(value, "LTR") == 0 || std::strcmp(value, "RTL") == 0) {
          visitor.Directive(LangDirective::kDirection, value);
        } else {
          visitor.IgnoredDirection(value, m_LineNumber);
        }
        break;
    }
    return true;
  }
  Report(DiagnosticKind::kLangIllegalHeader, text::kIllegalHeader);
  return false;
}

void LangReader::ProcessCharset(LangVisitor& visitor, const char* value) {
  if (!m_Charset.empty() && AsciiCaseCompare(m_Charset.c_str(), value) != 0) {
    std::string message(m_FileName);
    message += text::kDifferingCharset;
    m_Sink.Report({m_FileName, static_cast<unsigned long>(m_LineNumber),
                   DiagnosticKind::kLangDifferingCharset, message});
  }
  m_Charset = value;
  visitor.Directive(LangDirective::kCharset, value);
}

void LangReader::ProcessBodyLine(LangVisitor& visitor) {
  if (*m_Cursor == '&') {
    visitor.Clause(LangClause::kContinuation, m_LineNumber);
    ProcessContinuationLine();
  } else if (StartsWith(m_Cursor, "Key ")) {
    visitor.Clause(LangClause::kKey, m_LineNumber);
    StartEntry(visitor, false, 4);
  } else if (StartsWith(m_Cursor, "Button ")) {
    visitor.Clause(LangClause::kButton, m_LineNumber);
    StartEntry(visitor, true, 7);
  } else if (StartsWith(m_Cursor, "Val ")) {
    visitor.Clause(LangClause::kValue, m_LineNumber);
    StartValueOrLabel(true, 4);
  } else if (IsWhole(m_Cursor, "Val")) {
    visitor.Clause(LangClause::kValue, m_LineNumber);
    StartValueOrLabel(true, 3);
  } else if (StartsWith(m_Cursor, "Value ")) {
    visitor.Clause(LangClause::kValue, m_LineNumber);
    StartValueOrLabel(true, 6);
  } else if (IsWhole(m_Cursor, "Value")) {
    visitor.Clause(LangClause::kValue, m_LineNumber);
    StartValueOrLabel(true, 5);
  } else if (StartsWith(m_Cursor, "Label ")) {
    visitor.Clause(LangClause::kLabel, m_LineNumber);
    StartValueOrLabel(false, 6);
  } else if (IsWhole(m_Cursor, "Label")) {
    visitor.Clause(LangClause::kLabel, m_LineNumber);
    StartValueOrLabel(false, 5);
  } else {
    Report(DiagnosticKind::kLangUnrecognizedText, text::kUnrecognizedText);
  }
}

void LangReader::StartEntry(LangVisitor& visitor, bool isButton,
                            std::size_t skip) {
  FinishEntry(visitor);
  m_Name.Set(Rest(TextAfter(skip)));
  if (isButton) {
    m_ButtonPending = true;
  } else {
    m_KeyPending = true;
  }
  m_Facts = {m_LineNumber, m_LineNumber, m_LineCut};
}

void LangReader::ProcessContinuationLine() {
  const std::string_view more = Rest(m_Cursor + 1);
  if (m_KeyPending || m_ButtonPending) {
    m_Name.Append(more);
  } else if (m_ValuePending || m_LabelPending) {
    m_Text.Append(more);
  } else {
    Report(DiagnosticKind::kLangStrayContinuation, text::kStrayContinuation);
    return;
  }
  m_Facts.lastLine = m_LineNumber;
  m_Facts.lineCut = m_Facts.lineCut || m_LineCut;
}

void LangReader::StartValueOrLabel(bool isValue, std::size_t skip) {
  if (isValue && m_KeyPending) {
    m_KeyPending = false;
    m_ValuePending = true;
    m_Text.Set(Rest(TextAfter(skip)));
  } else if (!isValue && m_ButtonPending) {
    m_ButtonPending = false;
    m_LabelPending = true;
    m_Text.Set(Rest(TextAfter(skip)));
  } else {
    Report(DiagnosticKind::kLangValueWithoutKey, text::kValueWithoutKey,
           Held());
    Clear();
    return;
  }
  m_Facts.lastLine = m_LineNumber;
  m_Facts.lineCut = m_Facts.lineCut || m_LineCut;
}

void LangReader::FinishEntry(LangVisitor& visitor) {
  if (m_ValuePending) {
    visitor.Text(m_Name.view(), m_Text.view(), m_Facts);
  } else if (m_LabelPending) {
    visitor.Button(m_Name.view(), m_Text.view(), m_Facts);
  } else if (m_KeyPending || m_ButtonPending) {
    LangHeldEntry held = Held();
    held.atEnd = m_AtEnd;
    Report(DiagnosticKind::kLangKeyWithoutValue, text::kKeyWithoutValue, held);
  }
  Clear();
}

}  // namespace ryx
