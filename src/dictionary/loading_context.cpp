#include "dictionary/loading_context.h"

#include <cstring>
#include <limits>
#include <string_view>

#include "common/ascii_case.h"
#include "dictionary/dictionary_log.h"
#include "dictionary/real_xlate.h"
#include "dictionary/string_pool.h"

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
  return ryx::AsciiCaseCompareN(text, keyword.data(), keyword.size()) == 0;
}

// `text` is exactly `keyword` (a NUL-terminated text), ignoring the case of
// ASCII letters. The keyword's NUL takes part, so the comparison stops
// within the keyword's length instead of measuring the whole line.
bool IsWhole(const char* text, std::string_view keyword) {
  return ryx::AsciiCaseCompareN(text, keyword.data(), keyword.size() + 1) == 0;
}

// "#", ";" or "//" after the leading white space.
bool IsComment(const char* text) {
  return text[0] == '#' || text[0] == ';' || (text[0] == '/' && text[1] == '/');
}

// What a header directive sets.
enum class Directive {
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
  Directive directive;
  bool wholeLine;       // the line must be the keyword and nothing else
};

// The header directives in the order in which they are tried.
constexpr HeaderKeyword kHeaderKeywords[] = {
    {"Long Name ", Directive::kLongName, false},
    {"LongName ", Directive::kLongName, false},
    {"Name ", Directive::kLongName, false},
    {"Description ", Directive::kLongName, false},
    {"Images ", Directive::kImageDir, false},
    {"Image Directory ", Directive::kImageDir, false},
    {"Image Path ", Directive::kImageDir, false},
    {"Charset ", Directive::kCharset, false},
    {"Character Set ", Directive::kCharset, false},
    {"Prompt Suffix ", Directive::kPromptSuffix, false},
    {"Directory ", Directive::kDirectory, false},
    {"Debug", Directive::kDebug, true},
    {"Direction ", Directive::kDirection, false},
};

}  // namespace

int LoadingContext::LoadFile(std::ifstream& in, CRealRyXlate& xlate) {
  Clear();
  bool inHeader = true;
  bool headerSeen = false;
  while (ReadLine(in)) {
    std::size_t length = std::strlen(m_Line);  // a NUL byte ends the line
    while (length > 0 && IsTrailingSpace(m_Line[length - 1])) {
      m_Line[--length] = 0;
    }
    m_Cursor = SkipWhiteSpace(m_Line);
    if (IsComment(m_Cursor)) continue;
    if (*m_Cursor == 0) {
      if (headerSeen) inHeader = false;
      continue;
    }
    if (inHeader) {
      if (ProcessHeaderLine(xlate) != 0) headerSeen = true;
    } else {
      ProcessBodyLine(xlate);
    }
  }
  CheckForPendingDefinitions(xlate);
  return 1;
}

bool LoadingContext::ReadLine(std::ifstream& in) {
  if (!in.good()) return false;
  // getline ends what it stores with a NUL; nothing reads past that, so the
  // rest of the buffer is not cleared for every line.
  m_Line[0] = 0;
  in.getline(m_Line, sizeof m_Line);
  ++m_LineNumber;
  if (in.bad()) return false;  // a read error ends the load
  if (in.fail() && !in.eof()) {
    // The buffer filled before the line feed: keep what fits as the line and
    // skip the rest of the physical line.
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    if (in.bad()) return false;
  }
  return true;
}

void LoadingContext::Clear() {
  m_KeyPending = false;
  m_ButtonPending = false;
  m_ValuePending = false;
  m_LabelPending = false;
  m_Key.clear();
  m_Value.clear();
  m_Button.clear();
  m_Label.clear();
}

void LoadingContext::ReportLine(const char* message) const {
  WriteDictionaryLog(message, m_FileName, " at line #", m_LineNumber, ": ",
                     static_cast<const char*>(m_Line));
}

const char* LoadingContext::TextAfter(unsigned long skip) const {
  return SkipWhiteSpace(m_Cursor + skip);
}

int LoadingContext::ProcessHeaderLine(CRealRyXlate& xlate) {
  for (const HeaderKeyword& entry : kHeaderKeywords) {
    const bool matches = entry.wholeLine ? IsWhole(m_Cursor, entry.keyword)
                                         : StartsWith(m_Cursor, entry.keyword);
    if (!matches) continue;
    const unsigned long skip = std::strlen(entry.keyword);
    switch (entry.directive) {
      case Directive::kLongName:
        xlate.m_LongName = getStringFromPool(TextAfter(skip));
        break;
      case Directive::kImageDir:
        xlate.m_ImageDir = getStringFromPool(TextAfter(skip));
        break;
      case Directive::kCharset:
        return ProcessCharset(xlate, skip);
      case Directive::kPromptSuffix:
        xlate.m_PromptSuffix = getStringFromPool(TextAfter(skip));
        break;
      case Directive::kDirectory:
        ProcessDirectory(xlate, TextAfter(skip));
        break;
      case Directive::kDebug:
        xlate.m_Debug = true;
        break;
      case Directive::kDirection: {
        // Only the exact capitals count; anything else leaves it unchanged.
        const char* text = TextAfter(skip);
        if (std::strcmp(text, "LTR") == 0 || std::strcmp(text, "RTL") == 0) {
          xlate.m_Direction = text;
        }
        break;
      }
    }
    return 1;
  }
  ReportLine("Illegal Header Directive in ");
  return 0;
}

void LoadingContext::ProcessDirectory(CRealRyXlate& xlate, const char* text) {
  const char* end = std::strchr(text, ' ');
  if (end == nullptr) end = text + std::strlen(text);
  const char* path = getStringFromPool(SkipWhiteSpace(end));
  StoreEntry(xlate.m_Directories, std::string(text, end), path);
}

int LoadingContext::ProcessCharset(CRealRyXlate& xlate, unsigned long skip) {
  const char* text = TextAfter(skip);
  if (!xlate.m_CharSet.empty() && ryx::AsciiCaseCompare(xlate.m_CharSet.c_str(), text) != 0) {
    WriteDictionaryLog(m_FileName,
                       " contains a differing value for CHARSET from default "
                       "language");
  }
  xlate.m_CharSet = text;
  return 1;
}

void LoadingContext::ProcessBodyLine(CRealRyXlate& xlate) {
  if (*m_Cursor == '&') {
    ProcessContinuationLine(xlate);
  } else if (StartsWith(m_Cursor, "Key ")) {
    FinishEntry(xlate);
    m_Key = TextAfter(4);
    m_KeyPending = true;
  } else if (StartsWith(m_Cursor, "Button ")) {
    FinishEntry(xlate);
    m_Button = TextAfter(7);
    m_ButtonPending = true;
  } else if (StartsWith(m_Cursor, "Val ")) {
    StartValueOrLabel(xlate, true, 4);
  } else if (IsWhole(m_Cursor, "Val")) {
    StartValueOrLabel(xlate, true, 3);
  } else if (StartsWith(m_Cursor, "Value ")) {
    StartValueOrLabel(xlate, true, 6);
  } else if (IsWhole(m_Cursor, "Value")) {
    StartValueOrLabel(xlate, true, 5);
  } else if (StartsWith(m_Cursor, "Label ")) {
    StartValueOrLabel(xlate, false, 6);
  } else if (IsWhole(m_Cursor, "Label")) {
    StartValueOrLabel(xlate, false, 5);
  } else {
    ReportLine("Unrecognized text in ");
  }
}

void LoadingContext::ProcessContinuationLine(CRealRyXlate&) {
  const char* text = m_Cursor + 1;
  if (m_ButtonPending) {
    m_Button += text;
  } else if (m_LabelPending) {
    m_Label += text;
  } else if (m_KeyPending) {
    m_Key += text;
  } else if (m_ValuePending) {
    m_Value += text;
  } else {
    ReportLine("Unrecognized continuation text in ");
  }
}

void LoadingContext::StartValueOrLabel(CRealRyXlate&, bool isValue,
                                       unsigned long skip) {
  if (isValue && m_KeyPending) {
    m_KeyPending = false;
    m_ValuePending = true;
    m_Value = TextAfter(skip);
  } else if (!isValue && m_ButtonPending) {
    m_ButtonPending = false;
    m_LabelPending = true;
    m_Label = TextAfter(skip);
  } else {
    ReportLine("VALUE found without a KEY in ");
    Clear();
  }
}

void LoadingContext::FinishEntry(CRealRyXlate& xlate) {
  if (m_ValuePending) {
    StoreEntry(xlate.m_Texts, std::move(m_Key), getStringFromPool(m_Value));
  } else if (m_LabelPending) {
    StoreEntry(xlate.m_Buttons, std::move(m_Button), getStringFromPool(m_Label));
  } else if (m_KeyPending || m_ButtonPending) {
    ReportLine("Two KEY clauses without intervening VALUE in ");
  }
  Clear();
}

void LoadingContext::CheckForPendingDefinitions(CRealRyXlate& xlate) {
  FinishEntry(xlate);
}
