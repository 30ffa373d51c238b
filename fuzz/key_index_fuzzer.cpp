// SPDX-License-Identifier: Apache-2.0
// Fuzzes the tool's key index against the plain rule it stands for: keys are
// one when they are equal with ASCII letters lowered. The input is a list of
// keys, one per line; the first byte of a line chooses what is done with
// the rest: record it if new ('i'), record it as the last one ('a'), or
// only look it up (anything else).
//
// Checked: every answer of the index, and every key of the list afterwards,
// is the position the plain rule gives; and a view of the list's keys
// (LocaleView, whose keys may repeat here) finds by any position hint the
// first entry of the key. The plain rule is kept in an ordered map by the
// lowered spelling (lowered here, byte by byte), so that a long input costs
// the target n log n, not a search of the list per line.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "view/key_index.h"
#include "view/locale_view.h"

namespace {

using ryx::fuzz::Check;

std::string Lowered(std::string_view key) {
  std::string lowered(key);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

// What the plain rule knows of a key: its first spelling, the position it
// has recorded for it and the first position of the list that holds it.
struct Known {
  std::string spelling;
  std::size_t recorded;
  std::size_t first;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The list the index covers (one key per position), and per lowered key
  // what the plain rule knows of it.
  std::vector<std::string> list;
  std::map<std::string, Known> known;
  ryxtool::KeyIndex index;
  const auto keyAt = [&list](std::size_t i) -> const std::string& {
    return list[i];
  };
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    const char op = line[0];
    const std::string key(line.substr(1));
    const auto found = known.find(Lowered(key));
    const std::size_t plain = found == known.end() ? ryxtool::KeyIndex::kAbsent
                                                   : found->second.recorded;
    if (op == 'i' || op == 'a') {
      const std::size_t position = list.size();
      list.push_back(key);
      if (op == 'i') {
        const std::size_t got = index.Insert(key, position, keyAt);
        Check(got == (plain == ryxtool::KeyIndex::kAbsent ? position : plain),
              "Insert gave another position", key.c_str());
      } else {
        index.Assign(key, position, keyAt);
      }
      if (found == known.end()) {
        known.emplace(Lowered(key), Known{key, position, position});
      } else if (op == 'a') {
        found->second.recorded = position;
      }
    } else {
      Check(index.Find(key, keyAt) == plain, "Find gave another position",
            key.c_str());
    }
  }
  Check(index.Size() == known.size(), "the index has another size");
  ryxtool::LocaleView view;
  for (const std::string& key : list) view.entries.push_back({key, "", "", 0});
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string& key = list[i];
    const ryxtool::ServedEntry* first =
        &view.entries[known.at(Lowered(key)).first];
    for (const std::size_t hint :
         {i, list.size() - 1 - i, i + 1, ryxtool::LocaleView::kNoHint}) {
      Check(view.Find(key, hint) == first, "a hint changed what is found",
            key.c_str());
    }
  }
  for (const auto& [lowered, k] : known) {
    Check(index.Find(k.spelling, keyAt) == k.recorded,
          "a recorded key is found elsewhere", k.spelling.c_str());
    Check(index.Find(lowered, keyAt) == k.recorded,
          "a recorded key is not found in lower case", lowered.c_str());
  }
  return 0;
}
