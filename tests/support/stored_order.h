// SPDX-License-Identifier: Apache-2.0
// Test support: orders in which a store that remembers the text it handed out
// last is asked for texts, beside the order it stored them in.
#ifndef RYXLATE_TESTS_SUPPORT_STORED_ORDER_H_
#define RYXLATE_TESTS_SUPPORT_STORED_ORDER_H_

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace ryx::test {

struct StoredOrderCase {
  const char* name;
  std::vector<std::string> stored;  // stored first, in order
  std::vector<std::string> asked;   // then asked for, in order
};

inline void PrintTo(const StoredOrderCase& c, std::ostream* out) {
  *out << c.name;
}

// The stored order, backwards, repeats, texts that are a prefix of the next
// one or begin with it, new texts in between, texts that differ in ASCII case
// alone, and more texts than one block of a TextArena holds (so that some
// text is the last of its block).
std::vector<StoredOrderCase> StoredOrderCases();

// The name of a test of a case with the look at the next stored text (true)
// or the search alone (false).
std::string StoredOrderTestName(
    const testing::TestParamInfo<std::tuple<StoredOrderCase, bool>>& info);

}  // namespace ryx::test

#endif  // RYXLATE_TESTS_SUPPORT_STORED_ORDER_H_
