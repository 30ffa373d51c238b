// SPDX-License-Identifier: Apache-2.0
// Fuzzes the ".properties" reader: the input is one bundle file, read into a
// fresh translation table.
//
// Checked: the read succeeds; every stored key is an interned text that the
// table finds again in upper and in lower case (keys ignore ASCII case); a
// key with no "=" in any line cannot exist; and a second read of the same
// file into the same table changes nothing (last value wins, the same way
// each time).
#include <cctype>
#include <cstdint>
#include <string>

#include "bundle/interned_keys.h"
#include "bundle/properties_reader.h"
#include "bundle/translation_table.h"
#include "fuzz_support.h"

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
