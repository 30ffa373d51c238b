// SPDX-License-Identifier: Apache-2.0
// ryxlate format: positional inserts through CRyXlate::FormatMessage.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "RyXlate.h"
#include "cli/commands.h"

namespace ryxtool {

namespace {

// Room for any result: every placeholder takes at least two characters of
// the template and yields at most the longest insert; unused inserts are
// listed once each. Capped so that absurd inputs cannot exhaust memory.
constexpr std::size_t kMaxResult = std::size_t{16} << 20;

std::size_t ResultRoom(const std::string& templ, const Args& inserts) {
  std::size_t longest = 0;
  std::size_t total = 0;
  for (const std::string& a : inserts) {
    longest = std::max(longest, a.size());
    total += a.size() + 4;
  }
  const std::size_t placeholders = templ.size() / 2 + 1;
  if (longest != 0 && placeholders > kMaxResult / longest) return kMaxResult;
  return std::min(kMaxResult,
                  templ.size() + placeholders * longest + total + 16);
}

int RunFormat(const Invocation& in) {
  const Args& args = in.Arguments();
  if (args.empty()) return UsageError("format", "needs a TEMPLATE");
  const std::string& templ = args[0];
  const Args inserts(args.begin() + 1, args.end());
  std::vector<const char*> pointers;
  for (const std::string& a : inserts) pointers.push_back(a.c_str());
  const std::size_t room = ResultRoom(templ, inserts);
  std::vector<char> buffer(room, '\0');
  CRyXlate::FormatMessage(buffer.data(), buffer.size(), templ.c_str(),
                          pointers.size(),
                          pointers.empty() ? nullptr : pointers.data());
  buffer.back() = '\0';
  const std::size_t length = std::strlen(buffer.data());
  std::fwrite(buffer.data(), 1, length, stdout);
  std::fputc('\n', stdout);
  if (room == kMaxResult && length + 1 == room) {
    std::fputs("ryxlate format: the result was cut at 16 MiB\n", stderr);
  }
  return kExitFine;
}

}  // namespace

extern const Command kFormatCommand = {
    "format",
    "fill a message template with positional inserts",
    {"TEMPLATE [ARG...]"},
    "Fills TEMPLATE with the ARGs as positional inserts, the way\n"
    "CRyXlate::FormatMessage does: \"%0\"..\"%99\" and \"{0}\"..\"{99}\"\n"
    "by number, \"%s\" in turn; inserts the template does not use are\n"
    "listed in parentheses at the end.\n",
    {},
    "",
    RunFormat};

}  // namespace ryxtool
