// SPDX-License-Identifier: Apache-2.0
// Fuzzes the tool's key index against the plain rule it stands for: a list
// searched from the start with ASCII case ignored. The input is a list of
// keys, one per line; the first byte of a line chooses what is done with
// the rest: record it if new ('i'), record it as the last one ('a'), or
// only look it up (anything else).
//
// Checked: every answer of the index, and every key of the list afterwards,
// is the position the plain search gives; and a view of the list's keys
// (LocaleView, whose keys may repeat here) finds by any position hint the
// entry the plain search finds first.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "rules/ascii_case.h"
#include "view/key_index.h"
#include "view/locale_view.h"

namespace {

using ryx::fuzz::Check;

// The plain rule: the position recorded for a key equal to `key`.
std::size_t PlainFind(const std::vector<std::string>& keys,
                      const std::vector<std::size_t>& recorded,
                      std::string_view key) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (ryx::AsciiEquals(keys[i], key)) return recorded[i];
  }
  return ryxtool::KeyIndex::kAbsent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The list the index covers: one key per position, and, per distinct key
  // (first spelling), the position the plain rule has recorded for it.
  std::vector<std::string> list;
  std::vector<std::string> distinct;
  std::vector<std::size_t> recorded;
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
    const std::size_t plain = PlainFind(distinct, recorded, key);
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
      if (plain == ryxtool::KeyIndex::kAbsent) {
        distinct.push_back(key);
        recorded.push_back(position);
      } else if (op == 'a') {
        for (std::size_t i = 0; i < distinct.size(); ++i) {
          if (ryx::AsciiEquals(distinct[i], key)) recorded[i] = position;
        }
      }
    } else {
      Check(index.Find(key, keyAt) == plain, "Find gave another position",
            key.c_str());
    }
  }
  Check(index.Size() == distinct.size(), "the index has another size");
  ryxtool::LocaleView view;
  for (const std::string& key : list) view.entries.push_back({key, "", "", 0});
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string& key = list[i];
    const ryxtool::ServedEntry* first = nullptr;
    for (const ryxtool::ServedEntry& e : view.entries) {
      if (ryx::AsciiEquals(e.key, key)) {
        first = &e;
        break;
      }
    }
    for (const std::size_t hint :
         {i, list.size() - 1 - i, i + 1, ryxtool::LocaleView::kNoHint}) {
      Check(view.Find(key, hint) == first, "a hint changed what is found",
            key.c_str());
    }
  }
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    Check(index.Find(distinct[i], keyAt) == recorded[i],
          "a recorded key is found elsewhere", distinct[i].c_str());
  }
  return 0;
}
