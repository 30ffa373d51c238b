// SPDX-License-Identifier: Apache-2.0
// The dictionary translator's two positional insert members, defined where
// the dictionary and messages sides meet: both fill the template the way the
// messages side does and replace what `out` held.
#include <gtest/gtest.h>

#include <string>

#include "dictionary/real_xlate.h"

namespace {

TEST(RealXlateInsertTest, BothFormsFillLikeTheMessagesSide) {
  struct Case {
    const char* templ;
    const char* a0;
    const char* a1;
    const char* a2;
    const char* expected;
  };
  const Case cases[] = {
      {"%1 of %0", "a", "b", nullptr, "b of a"},
      {"{0} and {1}", nullptr, "b", nullptr, "{0} and b"},
      {"Done", "x", nullptr, "z", "Done (x, , z)"},
      {nullptr, nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    const char* args[] = {c.a0, c.a1, c.a2};
    const size_t count = c.a2 ? 3 : c.a1 ? 2 : c.a0 ? 1 : 0;
    std::string counted = "stale";
    CRealRyXlate::Insert(counted, c.templ, count, args);
    std::string pointers = "stale";
    CRealRyXlate::Insert(pointers, c.templ, c.a0, c.a1, c.a2, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr);
    EXPECT_EQ(counted, c.expected) << (c.templ ? c.templ : "(null)");
    EXPECT_EQ(pointers, c.expected) << (c.templ ? c.templ : "(null)");
  }
}

}  // namespace
