// SPDX-License-Identifier: Apache-2.0
// Compares the directory traversal's sort of names (counting passes over the
// first sixteen bytes, then strcmp where those agree) with std::sort by
// strcmp, on the names the input gives, one per NUL-separated piece.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "name_order.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using ryi18n::internal::NameRecord;
  ryx::fuzz::InputReader input(data, size);
  std::vector<std::string> names;
  while (!input.AtEnd()) names.push_back(input.Piece('\0'));

  std::vector<NameRecord> records(names.size());
  std::vector<NameRecord> scratch(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    ryi18n::internal::SetNameRecord(records[i], names[i].c_str(),
                                    names[i].size());
  }
  ryi18n::internal::SortNameRecords(records.data(), scratch.data(),
                                    records.size());

  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end(),
            [](const std::string& a, const std::string& b) {
              return std::strcmp(a.c_str(), b.c_str()) < 0;
            });
  for (std::size_t i = 0; i < names.size(); ++i) {
    ryx::fuzz::Check(expected[i] == records[i].name, "name order",
                     "place " + std::to_string(i) + ": \"" + records[i].name +
                         "\" instead of \"" + expected[i] + "\"");
  }
  return 0;
}
