// SPDX-License-Identifier: Apache-2.0
#include "exchange/properties_writing.h"

#include "gate/file_checks.h"

namespace ryxtool {

namespace {

// The white space the reader trims from keys, values and lines.
bool IsTrimmed(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

}  // namespace

std::string KeyUnwritableReason(std::string_view key) {
  if (key.find('=') != std::string_view::npos) return "it holds \"=\"";
  if (key.find('\0') != std::string_view::npos) return "it holds U+0000";
  if (key.find_first_of("\n\r") != std::string_view::npos)
    return "it holds a line end";
  if (!key.empty() && key[0] == '#') return "it starts with \"#\"";
  if (!key.empty() && (IsTrimmed(key.front()) || IsTrimmed(key.back()))) {
    return "it starts or ends with white space";
  }
  return "";
}

std::string EscapedValue(std::string_view value) {
  value = value.substr(0, value.find('\0'));
  std::string out;
  out.reserve(value.size() + 8);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (i == 0 && IsTrimmed(c)) out += '\\';
        out += c;
    }
  }
  if (!value.empty() && IsTrimmed(value.back()) && out.back() == value.back()) {
    out += "\\\n";
  }
  return out;
}

void AppendEntry(std::string& out, std::string_view key,
                 std::string_view value) {
  // The reader takes U+FEFF at the very start of a file for a byte order
  // mark and drops it, so a key that would begin the file with one starts
  // on the second line instead.
  if (out.empty() && key.substr(0, 3) == "\xEF\xBB\xBF") out += '\n';
  const std::string codes = KeyOnlyCodeList(key);
  if (!codes.empty()) out += "# ryxlate: disable=" + codes + "\n";
  out.append(key);
  out += '=';
  out += EscapedValue(value);
  out += '\n';
  if (!codes.empty()) out += "# ryxlate: enable=" + codes + "\n";
}

std::string KeyOnlyCodeList(std::string_view key) {
  std::string list;
  for (const char* code : KeyOnlyCodes(key)) {
    if (!list.empty()) list += ',';
    list += code;
  }
  return list;
}

void AppendComment(std::string& out, std::string_view text) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find_first_of("\n\r", start);
    out += '#';
    out.append(
        text.substr(start, end == std::string_view::npos ? end : end - start));
    out += '\n';
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

}  // namespace ryxtool
