// SPDX-License-Identifier: Apache-2.0
#include "support/text.h"

namespace ryx::test {

std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A line feed at the very end leaves start at the size, so "a\n" gives one line and no empty one
  // after it; "\n\n" gives two empty lines.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace ryx::test
