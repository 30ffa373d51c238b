// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "RyXlate.h"

namespace {

// Cases that share one argument list, so the call can be written once.
struct SlotCase {
  const char* templ;
  const char* expected;
};

template <typename... Args>
std::string Fill(const char* templ, Args... args) {
  char buf[1024];
  CRyXlate::InsertVariable(buf, sizeof buf, templ, args...);
  return buf;
}

class TextAndNumberTest : public testing::TestWithParam<SlotCase> {};

TEST_P(TextAndNumberTest, FillsSlots) {
  EXPECT_EQ(Fill(GetParam().templ, "disk", 7), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextAndNumberTest,
    testing::Values(SlotCase{"%s:1 has %d:2 files", "disk has 7 files"},
                    SlotCase{"%s:2 files on %d:1", "7 files on disk"},
                    // A reference to a slot no conversion filled.
                    SlotCase{"%s:1 %d:3.", "disk ."},
                    SlotCase{"%s:1%d:2", "disk7"}));

class TwoNumbersTest : public testing::TestWithParam<SlotCase> {};

TEST_P(TwoNumbersTest, FillsSlots) {
  EXPECT_EQ(Fill(GetParam().templ, 3, 5), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoNumbersTest,
    testing::Values(SlotCase{"%d:1 of %d:2", "3 of 5"},
                    SlotCase{"%d:2 of %d:1", "5 of 3"},
                    SlotCase{"%i:1 of %i:2", "3 of 5"},
                    // A conversion without a reference shows nothing; it and
                    // the one character after it disappear.
                    SlotCase{"Total: %d", "Total: "},
                    SlotCase{"%d files%d:2", "files5"},
                    // "%%" and other pairs disappear, taking no argument.
                    SlotCase{"100%% done", "100 done"}, SlotCase{"%u%d:1", "3"},
                    // A ":" without a digit: the four characters show nothing.
                    SlotCase{"%d:x after %d:2", " after 5"},
                    // The template ends inside a sequence.
                    SlotCase{"50%", "50"}, SlotCase{"%d:1 %d:", "3 "},
                    SlotCase{"%d:1 %d", "3 "}, SlotCase{"%d:1 %d:0", "3 "}));

TEST(TypedSlots, LetterGivesType) {
  EXPECT_EQ(Fill("%x:1 %o:2", 255, 8), "ff 10");
  EXPECT_EQ(Fill("%d:1", -42), "-42");
  EXPECT_EQ(Fill("%f:1 kg", 2.5), "2.500000 kg");
  EXPECT_EQ(Fill("%s:1 and %s:1", "x", "y"), "x and x");
  EXPECT_EQ(Fill("%f:2 %d:1 %s:3", 2.25, 4, "z"), "4 2.250000 z");
}

TEST(TypedSlots, NullTextShowsNothing) {
  EXPECT_EQ(Fill("a%s:1b", static_cast<const char*>(nullptr)), "ab");
}

TEST(TypedSlots, ConversionsAfterNinthTakeArgumentButAreNotKept) {
  // Twelve conversions: the last one, "%s:9", is also a reference.
  EXPECT_EQ(Fill("%d %d %d %d %d %d %d %d %s %f %s %s:9", 1, 2, 3, 4, 5, 6, 7,
                 8, "nine", 10.5, "eleven", "twelve"),
            "nine");
  EXPECT_EQ(Fill("%d %d %d %d %d %d %d %d %d %d %d %d:1", 1, 2, 3, 4, 5, 6, 7,
                 8, 9, 10, 11, 12),
            "1");
}

TEST(TypedSlots, HugeNumberIsCutToWorkBuffer) {
  char whole[512];
  std::snprintf(whole, sizeof whole, "%f", 1e300);
  ASSERT_GT(std::strlen(whole), 255u);
  const std::string shown = Fill("[%f:1]", 1e300);
  EXPECT_EQ(shown, "[" + std::string(whole, 255) + "]");
}

TEST(TypedSlots, CopyZeroFillsAndCuts) {
  std::vector<char> buf(16, 'Z');
  CRyXlate::InsertVariable(buf.data(), 8, "ab%s:1", "cd");
  EXPECT_EQ(std::string(buf.data()), "abcd");
  for (size_t i = 4; i < 8; ++i) EXPECT_EQ(buf[i], '\0') << i;
  for (size_t i = 8; i < 16; ++i) EXPECT_EQ(buf[i], 'Z') << i;

  CRyXlate::InsertVariable(buf.data(), 4, "abcdef");
  EXPECT_EQ(std::string(buf.data(), 4), std::string("abc\0", 4));
  EXPECT_EQ(buf[4], '\0');  // left from the previous call, not written now

  char keep[4] = "old";
  CRyXlate::InsertVariable(keep, 0, "abcdef");
  EXPECT_STREQ(keep, "old");
  CRyXlate::InsertVariable(nullptr, 4, "%s:1", "x");
  CRyXlate::InsertVariable(keep, sizeof keep, nullptr);
  EXPECT_STREQ(keep, "");
}

}  // namespace
