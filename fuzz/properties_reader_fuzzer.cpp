// SPDX-License-Identifier: Apache-2.0
// Fuzzes the ".properties" reader: the input is one bundle file, read into a
// fresh translation table.
//
// Checked: the read succeeds; every stored key is an interned text that the
// table finds again in upper and in lower case (keys ignore ASCII case); a
// key with no "=" in any line cannot exist; and a second read of the same
// file into the same table changes nothing (last value wins, the same way
// each time). For a file without backslashes the table also holds exactly
// what the plain rule gives: each line cut at "\n" and at its first NUL,
// dropped unless it is UTF-8, trimmed by RyUTF8Trim, split at its first "=",
// key and value trimmed again.
#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "bundle/interned_keys.h"
#include "bundle/properties_reader.h"
#include "bundle/translation_table.h"
#include "fuzz_support.h"
#include "rules/utf8.h"
#include "ryi18n.h"

namespace {

using ryx::fuzz::Check;

std::string Folded(const char* text, int (*fold)(int)) {
  std::string out(text);
  for (char& c : out) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
      c = static_cast<char>(fold(c));
  }
  return out;
}

// `text` trimmed as RyUTF8Trim trims it.
std::string Trimmed(std::string text) {
  if (text.empty()) return text;
  return RyUTF8Trim(text.data(), kRyTrimBoth, text.size(), nullptr);
}

// The entries of a file without backslashes by the plain rule, line by line:
// by the key in lower case, its first spelling and its last value.
std::map<std::string, std::pair<std::string, std::string>> PlainEntries(
    const std::string& content) {
  std::map<std::string, std::pair<std::string, std::string>> entries;
  std::size_t start = 0;
  for (unsigned long line = 1; start < content.size(); ++line) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    const std::string bytes = content.substr(start, end - start);
    start = end + 1;
    if (!ryx::IsUtf8(bytes.data(), bytes.size())) continue;
    std::string text = bytes.substr(0, bytes.find('\0'));
    if (line == 1 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    text = Trimmed(text);
    const std::size_t equals = text.find('=');
    if (text.empty() || text[0] == '#' || equals == std::string::npos) continue;
    const std::string key = Trimmed(text.substr(0, equals));
    const std::string value = Trimmed(text.substr(equals + 1));
    auto [at, added] =
        entries.try_emplace(Folded(key.c_str(), ::tolower), key, value);
    if (!added) at->second.second = value;
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ryx::fuzz::DiscardStandardError();

  static const std::string path =
      ryx::fuzz::ScratchDirectory() + "/Fuzz_xx.properties";
  const std::string content(reinterpret_cast<const char*>(data), size);
  ryx::fuzz::WriteFileOrDie(path, content);

  TranslationTable table;
  Check(readConfigFile(path.c_str(), table), "readConfigFile failed");
  if (content.find('=') == std::string::npos) {
    Check(table.empty(), "entry without '='");
  }
  for (const auto& entry : table) {
    const char* key = entry.first.text();
    Check(key != nullptr, "null key");
    Check(getCachedKey(key) == key, "key not interned", key);
    for (int (*fold)(int) : {::toupper, ::tolower}) {
      const std::string other = Folded(key, fold);
      auto found = table.find(TranslationKey(other.c_str()));
      Check(found != table.end() && found->first.text() == key,
            "key not found in another case", key);
    }
  }
  if (content.find('\\') == std::string::npos) {
    const auto plain = PlainEntries(content);
    Check(table.size() == plain.size(), "entries other than the plain rule's");
    for (const auto& [folded, entry] : plain) {
      auto found = table.find(TranslationKey(entry.first.c_str()));
      Check(found != table.end(), "a key of the plain rule is missing",
            entry.first);
      Check(entry.first == found->first.text(),
            "not the first spelling of the key", entry.first);
      Check(found->second == entry.second, "not the last value of the key",
            entry.first);
    }
  }
  TranslationTable again = table;
  Check(readConfigFile(path.c_str(), again), "second read failed");
  Check(again.size() == table.size(), "a second read changed the table size");
  for (const auto& entry : table) {
    auto found = again.find(entry.first);
    Check(found != again.end() && found->first.text() == entry.first.text() &&
              found->second == entry.second,
          "a second read changed an entry", entry.first.text());
  }
  Check(readConfigFile(nullptr, again) == false, "null path read");
  return 0;
}
