// SPDX-License-Identifier: Apache-2.0
#include "rules/printf_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SpecCase {
  const char* spec;
  bool safe;
};

class SafeSpecificationTest : public testing::TestWithParam<SpecCase> {};

TEST_P(SafeSpecificationTest, Classifies) {
  EXPECT_EQ(ryx::internal::IsSafeSpecification(GetParam().spec),
            GetParam().safe)
      << GetParam().spec;
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, SafeSpecificationTest,
    testing::Values(
        SpecCase{"%d", true}, SpecCase{"%s", true}, SpecCase{"%c", true},
        SpecCase{"%p", true}, SpecCase{"%f", true}, SpecCase{"%lf", true},
        SpecCase{"%-08.3f", true}, SpecCase{"%lld", true},
        SpecCase{"%hhu", true}, SpecCase{"%hx", true}, SpecCase{"%lo", true},
        SpecCase{"%jd", true}, SpecCase{"%zu", true}, SpecCase{"%ti", true},
        SpecCase{"%-+ #0d", true}, SpecCase{"%.d", true},
        SpecCase{"%.5s", true}, SpecCase{"%16383d", true},
        SpecCase{"%.16383f", true}, SpecCase{"%0000016383x", true},
        // "%%" pairs and plain text read no argument.
        SpecCase{"%%d", true}, SpecCase{"%%%5d", true}, SpecCase{"%%%%s", true},
        SpecCase{"%%ab%%c", true}, SpecCase{"%%ab%d", true}));

INSTANTIATE_TEST_SUITE_P(
    Refused, SafeSpecificationTest,
    testing::Values(
        // Writes memory.
        SpecCase{"%nd", false}, SpecCase{"%hhnd", false},
        SpecCase{"%%%nd", false},
        // Reads arguments the caller never passed.
        SpecCase{"%*d", false}, SpecCase{"%.*f", false},
        SpecCase{"%-*.*s", false}, SpecCase{"%2$d", false},
        SpecCase{"%1$*2$d", false},
        // A second conversion before the letter.
        SpecCase{"%abd", false}, SpecCase{"%e and %d", false},
        SpecCase{"%gs", false}, SpecCase{"%Xd", false}, SpecCase{"%5%d", false},
        SpecCase{"%d%d", false},
        // A length modifier that does not fit the letter.
        SpecCase{"%Lf", false}, SpecCase{"%llf", false}, SpecCase{"%hf", false},
        SpecCase{"%zf", false}, SpecCase{"%ls", false}, SpecCase{"%lc", false},
        SpecCase{"%lp", false}, SpecCase{"%hhp", false}, SpecCase{"%zs", false},
        SpecCase{"%llld", false}, SpecCase{"%hhhd", false},
        SpecCase{"%qd", false}, SpecCase{"%Ld", false}, SpecCase{"%Id", false},
        // Flags this library does not pass on; misplaced parts.
        SpecCase{"%'d", false}, SpecCase{"%5-d", false},
        SpecCase{"%.5.3f", false}, SpecCase{"%l5d", false},
        // Fields too wide for any insert.
        SpecCase{"%16384d", false}, SpecCase{"%.16384f", false},
        SpecCase{"%99999999999999999999999d", false},
        // Not a conversion at all.
        SpecCase{"%", false}, SpecCase{"abc%", false}, SpecCase{"%5", false}));

TEST(SafeSpecification, PlainTextIsSafe) {
  EXPECT_TRUE(ryx::internal::IsSafeSpecification(""));
  EXPECT_TRUE(ryx::internal::IsSafeSpecification("text"));
}

}  // namespace
