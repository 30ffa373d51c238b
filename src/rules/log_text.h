// SPDX-License-Identifier: Apache-2.0
// How a text appears in a log line: control characters (line feed, carriage
// return, tab, escape, ...) written as "\n", "\r", "\t" and "\xhh", so that a
// key or a file line can never start a second line of its own. Every other
// byte, a backslash too, stays as it is.
#ifndef RYXLATE_RULES_LOG_TEXT_H_
#define RYXLATE_RULES_LOG_TEXT_H_

#include <string>
#include <string_view>

namespace ryx {

// Calls `write(std::string_view)` with the pieces of `text` in its log form,
// in order: runs of plain bytes as they stand, and the escape of each control
// character. Keeps no state; throws only what `write` throws.
//
//   WriteLogText("a\tb", [&](std::string_view s) { out.append(s); });  // a\tb
template <class Write>
void WriteLogText(std::string_view text, Write&& write);

// `text` in its log form.
std::string LogText(std::string_view text);

// The text whose log form is `text`, appended to `out`: "\n", "\r", "\t"
// and "\xhh" (two lower-case hexadecimal digits of a control character, as
// WriteLogText writes them) decoded; every other byte, other backslashes too,
// kept. The log form leaves a backslash as it is, so a text that held "\n"
// as two characters reads back as a line feed: `text` itself is the other
// reading. Keeps no state; throws only std::bad_alloc.
void AppendLogTextDecoded(std::string_view text, std::string& out);

// AppendLogTextDecoded into a new string.
std::string DecodeLogText(std::string_view text);

// What stands between the source of a missed lookup (a bundle file's path, or
// a dictionary's language and application) and the key in its log line.
inline constexpr char kKeyNotFound[] = " key not found: ";

// ---------------------------------------------------------------------------
// Implementation details below.
template <class Write>
void WriteLogText(std::string_view text, Write&& write) {
  std::size_t plain = 0;  // start of the run not written yet
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != 0x7F) continue;
    if (i != plain) write(text.substr(plain, i - plain));
    plain = i + 1;
    switch (c) {
      case '\n':
        write(std::string_view("\\n", 2));
        break;
      case '\r':
        write(std::string_view("\\r", 2));
        break;
      case '\t':
        write(std::string_view("\\t", 2));
        break;
      default: {
        constexpr char kHex[] = "0123456789abcdef";
        const char escaped[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
        write(std::string_view(escaped, sizeof escaped));
      }
    }
  }
  if (plain != text.size()) write(text.substr(plain));
}

}  // namespace ryx

#endif  // RYXLATE_RULES_LOG_TEXT_H_
