// SPDX-License-Identifier: Apache-2.0
// Fuzzes the reader of the library's log: the input is read as a log file,
// and its first line is used as a key the library logs.
//
// Checked: the file read through its fixed buffer gives the same lines,
// records and groups as the input split at its line feeds and added line by
// line; records never outnumber lines and the groups' counts add up to them;
// a key written in the library's log form (any bytes but the backslash, line
// feeds included) makes exactly one line and one record, whose key reads back
// as it was.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "rules/log_text.h"
#include "view/log_summary.h"

namespace {

using ryx::fuzz::Check;
using ryxtool::LogSummary;

void CheckCounts(const LogSummary& summary) {
  std::uint64_t total = 0;
  for (const ryxtool::MissingKeyGroup& g : summary.Groups()) total += g.count;
  Check(total == summary.Records(), "groups do not add up to the records");
  Check(summary.Records() <= summary.Lines(), "more records than lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  LogSummary plain;
  std::string_view rest = input;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    plain.AddLine(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  const std::string path = ryx::fuzz::ScratchDirectory() + "/translate.log";
  ryx::fuzz::WriteFileOrDie(path, input);
  LogSummary read;
  std::string error;
  Check(read.ReadFile(path, error), "the log cannot be read", error);
  CheckCounts(read);
  Check(read.Lines() == plain.Lines() && read.Records() == plain.Records(),
        "the buffered reader counts other lines than the plain split");
  const auto a = read.Groups();
  const auto b = plain.Groups();
  Check(a.size() == b.size(), "the buffered reader groups differently");
  for (std::size_t i = 0; i < a.size(); ++i) {
    Check(a[i].key == b[i].key && a[i].count == b[i].count &&
              a[i].application == b[i].application &&
              a[i].locale == b[i].locale,
          "the buffered reader groups differently", a[i].key);
  }

  std::string key = input.substr(0, input.find('\n'));
  for (char& c : key) {
    if (c == '\\') c = '/';
  }
  const std::string line =
      "/r/App_fr.properties key not found: " + ryx::LogText(key);
  Check(line.find('\n') == std::string::npos, "a key starts a line of its own",
        key);
  LogSummary one;
  one.AddLine(line);
  Check(one.Records() == 1 && one.Groups().size() == 1,
        "a logged key is not one record", key);
  Check(one.Groups()[0].key == key, "a logged key reads back otherwise", key);
  return 0;
}
