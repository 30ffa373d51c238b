// SPDX-License-Identifier: Apache-2.0
#include "rules/log_text.h"

namespace ryx {

// Turns a text into its log form and back. LogText joins the pieces that WriteLogText hands to its
// callback. In the other direction DecodeLogText runs AppendLogTextDecoded, which copies the bytes
// between backslashes in runs and decodes the escapes it meets.
std::string LogText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  WriteLogText(text, [&out](std::string_view piece) { out.append(piece); });
  return out;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The control character "\\x" + `high` `low` stands for, or -1 when the two
// are not such an escape.
int EscapedControl(char high, char low) {
  // "1b" gives 1 * 16 + 11 = 27, a control character; "41" gives 65, which WriteLogText never
  // escapes, so it is refused.
  const int h = HexDigit(high);
  const int l = HexDigit(low);
  if (h < 0 || l < 0) return -1;
  const int c = h * 16 + l;
  return c < 0x20 || c == 0x7F ? c : -1;
}

}  // namespace

void AppendLogTextDecoded(std::string_view text, std::string& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t slash = text.find('\\', i);
    if (slash == std::string_view::npos || slash + 1 >= text.size()) {
      out.append(text.substr(i));
      return;
    }
    out.append(text.substr(i, slash - i));
    const char next = text[slash + 1];
    i = slash + 2;
    const int control = next == 'x' && slash + 3 < text.size()
                            ? EscapedControl(text[slash + 2], text[slash + 3])
                            : -1;
    if (next == 'n') {
      out += '\n';
    } else if (next == 'r') {
      out += '\r';
    } else if (next == 't') {
      out += '\t';
    } else if (control >= 0) {
      out += static_cast<char>(control);
      i = slash + 4;
    } else {
      out += '\\';
      // With two backslashes and an "n", the first is kept and the second still begins a line feed
      // escape.
      i = slash + 1;  // the next byte is read again as it is
    }
  }
}

std::string DecodeLogText(std::string_view text) {
  std::string out;
  // Enough for the whole result, since decoding never makes a text longer.
  out.reserve(text.size());
  AppendLogTextDecoded(text, out);
  return out;
}

}  // namespace ryx
