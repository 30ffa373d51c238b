// SPDX-License-Identifier: Apache-2.0
#include "exchange/java_properties.h"

#include <cstddef>

#include "exchange/text_encoding.h"
#include "rules/ascii_case.h"

namespace ryxtool {

namespace {

using Text = std::u32string;
using View = std::u32string_view;

bool IsJavaSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\f'; }

// The physical lines of a decoded file, with their ends removed.
class Lines {
 public:
  explicit Lines(View text) : m_Text(text) {}

  // The next line, or false at the end of the text.
  bool Next(View& line) {
    // A line end at the very end of the text starts no further line: a and a line feed give one
    // line, an empty text none.
    if (m_Pos >= m_Text.size()) return false;
    std::size_t end = m_Pos;
    while (end < m_Text.size() && m_Text[end] != '\n' && m_Text[end] != '\r')
      ++end;
    line = m_Text.substr(m_Pos, end - m_Pos);
    m_Pos = end;
    if (m_Pos < m_Text.size()) {
      if (m_Text[m_Pos] == '\r' && m_Pos + 1 < m_Text.size() &&
          m_Text[m_Pos + 1] == '\n') {
        ++m_Pos;
      }
      ++m_Pos;
    }
    ++m_Number;
    return true;
  }
  unsigned long Number() const { return m_Number; }

 private:
  View m_Text;
  std::size_t m_Pos = 0;
  unsigned long m_Number = 0;
};

View WithoutLeadingSpace(View line) {
  std::size_t i = 0;
  while (i < line.size() && IsJavaSpace(line[i])) ++i;
  return line.substr(i);
}

// Whether `text` ends in an odd number of backslashes.
bool EndsInContinuation(View text) {
  // Backslashes pair up from the left, so two at the end are one escaped backslash and the line
  // stops there, while a third is left over and continues it.
  std::size_t count = 0;
  while (count < text.size() && text[text.size() - 1 - count] == '\\') ++count;
  return count % 2 == 1;
}

int HexValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Joins each escaped high surrogate with the low one right after it.
void JoinSurrogates(Text& text) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() &&
        IsLowSurrogate(text[i + 1])) {
      // For the halves D83D and DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    text[out++] = c;
  }
  text.resize(out);
}

// Unescapes a key or a value; false when an "\u" lacks its four digits.
bool Unescape(View in, Text& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    char32_t c = in[i];
    if (c != '\\' || i + 1 >= in.size()) {
      out.push_back(c);
      continue;
    }
    // Consuming the escaped character here keeps it from opening an escape itself: two backslashes
    // and an n give a backslash and an n, not a line feed.
    c = in[++i];
    switch (c) {
      case 't':
        out.push_back('\t');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 'f':
        out.push_back('\f');
        break;
      case 'u': {
        if (in.size() - i - 1 < 4) return false;
        char32_t unit = 0;
        for (std::size_t k = 1; k <= 4; ++k) {
          const int digit = HexValue(in[i + k]);
          if (digit < 0) return false;
          unit = unit * 16 + static_cast<char32_t>(digit);
        }
        i += 4;
        out.push_back(unit);
        break;
      }
      default:
        out.push_back(c);
        break;
    }
  }
  // Joining waits until the escapes are decoded, since the two halves of a pair come from separate
  // ones.
  JoinSurrogates(out);
  return true;
}

// Splits a logical line into its key and value, both still escaped.
void SplitEntry(View line, View& key, View& value) {
  // The first loop finds the end of the key, the second the start of the value. With no separator
  // valueStart stays at the end of the line, so the value is empty.
  std::size_t keyEnd = 0;
  std::size_t valueStart = line.size();
  bool hasSeparator = false;
  bool escaped = false;
  for (; keyEnd < line.size(); ++keyEnd) {
    const char32_t c = line[keyEnd];
    if (!escaped && (c == '=' || c == ':')) {
      valueStart = keyEnd + 1;
      hasSeparator = true;
      break;
    }
    if (!escaped && IsJavaSpace(c)) {
      valueStart = keyEnd + 1;
      break;
    }
    // A backslash escapes only when it is not escaped itself. In a\=b=c the key is a\=b; with two
    // backslashes before the first = that = ends the key.
    escaped = c == '\\' && !escaped;
  }
  for (; valueStart < line.size(); ++valueStart) {
    const char32_t c = line[valueStart];
    if (IsJavaSpace(c)) continue;
    // Only one separator is skipped after white space: "a = = b" has the value "= b".
    if (!hasSeparator && (c == '=' || c == ':')) {
      hasSeparator = true;
      continue;
    }
    break;
  }
  key = line.substr(0, keyEnd);
  value = line.substr(valueStart < line.size() ? valueStart : line.size());
}

// Counts on the raw bytes, because Lines works only on decoded text. Of CR LF just the LF counts,
// which matches the numbers Lines gives.
unsigned long LineOfOffset(std::string_view bytes, std::size_t offset) {
  unsigned long line = 1;
  for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
    if (bytes[i] == '\n' ||
        (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

}  // namespace

bool ParseJavaEncoding(std::string_view name, JavaEncoding& encoding) {
  if (ryx::AsciiEquals(name, "ISO-8859-1")) {
    encoding = JavaEncoding::kIso88591;
    return true;
  }
  if (ryx::AsciiEquals(name, "UTF-8")) {
    encoding = JavaEncoding::kUtf8;
    return true;
  }
  return false;
}

bool ReadJavaProperties(std::string_view bytes, JavaEncoding encoding,
                        std::vector<JavaItem>& items, JavaReadError& error) {
  const bool utf8 = encoding == JavaEncoding::kUtf8;
  Text text;
  std::size_t badOffset = 0;
  if (!DecodeText(bytes, utf8 ? "UTF-8" : "ISO-8859-1", text, badOffset)) {
    error.line = LineOfOffset(bytes, badOffset);
    error.message = utf8 ? "not UTF-8 text" : "not ISO-8859-1 text";
    return false;
  }
  View all(text);
  if (utf8 && !all.empty() && all[0] == 0xFEFF) all.remove_prefix(1);

  items.clear();
  Lines lines(all);
  View line;
  Text logical;
  while (lines.Next(line)) {
    JavaItem item;
    // Taken before continuation lines are read, so a bad escape further down is still reported at
    // the first line of its entry.
    item.line = lines.Number();
    line = WithoutLeadingSpace(line);
    if (line.empty()) {
      items.push_back(std::move(item));
      continue;
    }
    // Tested before any joining, so a comment ending in a backslash does not swallow the next
    // line, while a continuation line starting with # belongs to its entry.
    if (line[0] == '#' || line[0] == '!') {
      item.kind = JavaItem::Kind::kComment;
      item.comment.assign(line.substr(1));
      items.push_back(std::move(item));
      continue;
    }
    // SplitEntry returns views into this buffer, so key and value must both be unescaped before
    // the next entry is assigned to it.
    logical.assign(line);
    while (EndsInContinuation(logical)) {
      logical.pop_back();
      if (!lines.Next(line)) break;
      logical.append(WithoutLeadingSpace(line));
    }
    View key;
    View value;
    SplitEntry(logical, key, value);
    item.kind = JavaItem::Kind::kEntry;
    if (!Unescape(key, item.key) || !Unescape(value, item.value)) {
      error.line = item.line;
      error.message = "\"\\u\" is not followed by four hexadecimal digits";
      return false;
    }
    items.push_back(std::move(item));
  }
  return true;
}

}  // namespace ryxtool
