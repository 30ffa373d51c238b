// SPDX-License-Identifier: Apache-2.0
#include "exchange/line_rewrite.h"

#include <algorithm>

namespace ryxtool {

// Joining the returned lines gives the content back byte for byte, which RewriteLines relies on
// for the lines it copies. Empty content gives no lines, and a final line feed starts no further
// one.
std::vector<std::string> PhysicalLines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t end = content.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(content.substr(start));
      break;
    }
    lines.push_back(content.substr(start, end + 1 - start));
    start = end + 1;
  }
  return lines;
}

std::string RewriteLines(const std::string& content,
                         std::vector<LineReplacement> replacements,
                         const std::vector<std::string>& appended) {
  const std::vector<std::string> lines = PhysicalLines(content);
  std::string eol = "\n";
  if (!lines.empty() && lines[0].size() >= 2 &&
      lines[0].compare(lines[0].size() - 2, 2, "\r\n") == 0) {
    eol = "\r\n";
  }
  // Sorting lets one pass over the lines serve the replacements in turn; a first line the pass
  // never stops at would hold up those after it.
  std::sort(replacements.begin(), replacements.end(),
            [](const LineReplacement& a, const LineReplacement& b) {
              return a.firstLine < b.firstLine;
            });
  std::string out;
  out.reserve(content.size() + 256);
  std::size_t next = 0;  // index into replacements
  for (unsigned long n = 1; n <= lines.size(); ++n) {
    if (next < replacements.size() && replacements[next].firstLine == n) {
      const LineReplacement& r = replacements[next++];
      // A replacement without new lines deletes its range.
      for (const std::string& line : r.lines) out += line + eol;
      // Jumps to the last replaced line, and the loop's own step goes on after it. The max keeps n
      // from moving back when lastLine is below firstLine.
      n = std::max(n, r.lastLine);
      continue;
    }
    out += lines[n - 1];
  }
  if (!appended.empty()) {
    if (!out.empty() && out.back() != '\n') out += eol;
    for (const std::string& line : appended) out += line + eol;
  }
  return out;
}

}  // namespace ryxtool
