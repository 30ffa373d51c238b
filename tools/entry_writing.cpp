#include "entry_writing.h"

#include <algorithm>

#include "rules/utf8.h"

namespace ryxtool {

namespace {

// What the ".properties" reader trims from both ends of a line, a key and a
// value (the platform's six white-space characters).
bool TrimmedByProperties(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The ".lang" reader skips these before a text, and strips only the first
// four from the end of every line.
bool SkippedByLang(char c) { return TrimmedByProperties(c); }
bool StrippedByLang(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

bool EscapePropertiesValue(std::string_view value, std::string& escaped,
                           bool& emptyLineAfter, std::string& error) {
  if (!ryx::IsUtf8(value.data(), value.size())) {
    error = "the text " + Quoted(value) + " is not UTF-8";
    return false;
  }
  if (value.find('\0') != std::string_view::npos) {
    error = "the text " + Quoted(value) + " holds a NUL character";
    return false;
  }
  escaped.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '\\': escaped += "\\\\"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      case '\t': escaped += "\\t"; break;
      case '\a': escaped += "\\a"; break;
      case '\b': escaped += "\\b"; break;
      default:
        // The reader trims the start of the value and would take a line
        // starting with "#" for a comment if the value ever began one; a
        // backslash keeps either as text.
        if (i == 0 && (TrimmedByProperties(c) || c == '#' || c == '=')) escaped += '\\';
        escaped += c;
    }
  }
  // A final space, vertical tab or form feed (the white space left
  // unescaped) would be trimmed away: a lone backslash after it protects it,
  // and the empty line after ends the continuation.
  const char last = value.empty() ? 'x' : value.back();
  emptyLineAfter = last == ' ' || last == '\v' || last == '\f';
  if (emptyLineAfter) escaped += '\\';
  return true;
}

bool CheckPropertiesKey(std::string_view key, std::string& error) {
  const char* why = nullptr;
  if (!ryx::IsUtf8(key.data(), key.size())) {
    why = "is not UTF-8";
  } else if (key.find('=') != std::string_view::npos) {
    why = "holds \"=\", which ends a key";
  } else if (key.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos) {
    why = "holds a line end or a NUL";
  } else if (!key.empty() && (TrimmedByProperties(key.front()) || TrimmedByProperties(key.back()))) {
    why = "starts or ends with white space, which is trimmed";
  } else if (!key.empty() && key.front() == '#') {
    why = "starts with \"#\", which makes a comment line";
  }
  if (why == nullptr) return true;
  error = "the key " + Quoted(key) + " " + why;
  return false;
}

bool LangClauseLines(std::string_view keyword, std::string_view text, bool allowEmpty,
                     std::vector<std::string>& lines, std::string& error,
                     std::size_t lineBytes) {
  if (text.find('\n') != std::string_view::npos || text.find('\0') != std::string_view::npos) {
    error = "the text " + Quoted(text) + " holds a line feed or a NUL, which a .lang file cannot hold";
    return false;
  }
  if (!text.empty() && StrippedByLang(text.back())) {
    error = "the text " + Quoted(text) + " ends in white space, which a .lang file cannot keep";
    return false;
  }
  if (!allowEmpty && (text.empty() || SkippedByLang(text.front()))) {
    error = "the key " + Quoted(text) + " is empty or starts with white space";
    return false;
  }
  lines.clear();
  std::string line(keyword);
  if (text.empty()) {  // "Value" alone is an empty value
    lines.push_back(line);
    return true;
  }
  // The reader skips white space after the keyword; a text that starts with
  // some goes on an "&" line, which keeps it.
  if (SkippedByLang(text.front())) {
    lines.push_back(line);
    line = "&";
  } else {
    line += ' ';
  }
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = std::min(text.size(), pos + (lineBytes - line.size()));
    // No part may end in what the reader strips, nor inside a UTF-8
    // sequence (so that each line stays valid text for editors).
    while (end < text.size() && end > pos + 1 &&
           (StrippedByLang(text[end - 1]) ||
            (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)) {
      --end;
    }
    if (end < text.size() && StrippedByLang(text[end - 1])) {
      error = "the text " + Quoted(text) + " has a run of white space too long for one line";
      return false;
    }
    line.append(text.substr(pos, end - pos));
    lines.push_back(line);
    line = "&";
    pos = end;
  }
  return true;
}

}  // namespace ryxtool
