// SPDX-License-Identifier: Apache-2.0
#include "exchange/entry_writing.h"

#include <algorithm>

#include "exchange/properties_writing.h"
#include "rules/utf8.h"

namespace ryxtool {

namespace {

// The ".lang" reader skips these before a text, and strips only the first
// four from the end of every line.
bool SkippedByLang(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}
bool StrippedByLang(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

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
  escaped = EscapedValue(value);
  // A value ending in white space ends in a backslash and a line end, which
  // the entry's own line end turns into the empty line after it.
  emptyLineAfter = !escaped.empty() && escaped.back() == '\n';
  if (emptyLineAfter) escaped.pop_back();
  return true;
}

bool CheckPropertiesKey(std::string_view key, std::string& error) {
  std::string why = ryx::IsUtf8(key.data(), key.size())
                        ? KeyUnwritableReason(key)
                        : "it is not UTF-8";
  if (why.empty()) return true;
  error = "the key " + Quoted(key) + " cannot be written: " + why;
  return false;
}

bool LangClauseLines(std::string_view keyword, std::string_view text,
                     bool allowEmpty, std::vector<std::string>& lines,
                     std::string& error, std::size_t lineBytes) {
  if (text.find('\n') != std::string_view::npos ||
      text.find('\0') != std::string_view::npos) {
    error = "the text " + Quoted(text) +
            " holds a line feed or a NUL, which a .lang file cannot hold";
    return false;
  }
  if (!text.empty() && StrippedByLang(text.back())) {
    error = "the text " + Quoted(text) +
            " ends in white space, which a .lang file cannot keep";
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
      error = "the text " + Quoted(text) +
              " has a run of white space too long for one line";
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
