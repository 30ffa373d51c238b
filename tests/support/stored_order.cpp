// SPDX-License-Identifier: Apache-2.0
#include "support/stored_order.h"

namespace ryx::test {

namespace {
std::vector<std::string> ManyTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < 6000; ++i) {
    texts.push_back("text " + std::to_string(i) + std::string(i % 90, '.'));
  }
  return texts;
}
}  // namespace

std::vector<StoredOrderCase> StoredOrderCases() {
  return {
      {"InStoredOrder", {"a", "b", "c"}, {"a", "b", "c"}},
      {"Backwards", {"a", "b", "c"}, {"c", "b", "a"}},
      {"Repeated", {"a", "b"}, {"a", "a", "b", "b", "a"}},
      // The next text begins with the one asked for, or is its start.
      {"PrefixOfTheNext",
       {"pre", "prefix"},
       {"pre", "prefi", "pre", "prefix", "pre", "prefixes"}},
      {"NewTextsBetween",
       {"a", "b", "c"},
       {"a", "new 1", "b", "new 2", "c", "b", "c"}},
      // The next text is the one asked for in another case.
      {"OtherCase", {"key", "KEY", "Key"}, {"key", "Key", "kEY", "KEY"}},
      {"AcrossBlocks", ManyTexts(), ManyTexts()},
  };
}

std::string StoredOrderTestName(
    const testing::TestParamInfo<std::tuple<StoredOrderCase, bool>>& info) {
  return std::string(std::get<0>(info.param).name) +
         (std::get<1>(info.param) ? "TryingTheNext" : "SearchingOnly");
}

}  // namespace ryx::test
