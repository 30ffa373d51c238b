// SPDX-License-Identifier: Apache-2.0
// The tokens of message templates, written out one per token:
//   'text'  a text token      #N'w' / @N'w'  an insert numbered / taken in turn
#include "rules/message_template.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PositionalCase {
  const char* templ;
  const char* tokens;
  std::size_t next;
};

std::string Positional(const char* templ, std::size_t& next) {
  std::string out;
  next = ryx::TokenizePositional(templ, [&out](const ryx::PositionalToken& t) {
    if (!out.empty()) out += ' ';
    if (t.kind == ryx::PositionalToken::Kind::kInsert) {
      out += (t.sequential ? "@" : "#") + std::to_string(t.index);
    }
    out += "'" + std::string(t.written) + "'";
  });
  return out;
}

class PositionalTokensTest : public testing::TestWithParam<PositionalCase> {};

TEST_P(PositionalTokensTest, SplitsIntoTextAndInserts) {
  const PositionalCase& c = GetParam();
  std::size_t next = 99;
  EXPECT_EQ(Positional(c.templ, next), c.tokens) << c.templ;
  EXPECT_EQ(next, c.next) << c.templ;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PositionalTokensTest,
    testing::Values(
        PositionalCase{"", "", 0}, PositionalCase{nullptr, "", 0},
        PositionalCase{"plain", "'plain'", 0},
        PositionalCase{"Hi %s, %0!", "'Hi ' @0'%s' ', ' #0'%0' '!'", 1},
        // Every placeholder raises the next sequential index past itself.
        PositionalCase{"%5 %s %ls", "#5'%5' ' ' @6'%s' ' ' @7'%ls'", 8},
        PositionalCase{"%123", "#12'%12' '3'", 13},
        PositionalCase{"100%% %", "'100' '%' ' ' '%'", 0},
        PositionalCase{"%l", "@0'%l'", 1},
        // The first introducer fixes the style; the other is plain text.
        PositionalCase{"{0} %s", "#0'{0}' ' %s'", 1},
        PositionalCase{"%0 {1}", "#0'%0' ' {1}'", 1},
        PositionalCase{"{{x} {a} {7x {42}",
                       "'{' 'x} ' '{a' '} ' '{7x' ' ' #42'{42}'", 43},
        PositionalCase{"a{", "'a' '{'", 0}, PositionalCase{"{4", "'{4'", 0},
        PositionalCase{"{12}3", "#12'{12}' '3'", 13}));

struct TypedCase {
  const char* templ;
  const char* tokens;
  std::size_t highest;
};

std::string Typed(const char* templ, std::size_t& highest) {
  std::string out;
  highest =
      ryx::TokenizeTypedSpecifications(templ, [&out](const ryx::TypedToken& t) {
        if (!out.empty()) out += ' ';
        if (t.kind == ryx::TypedToken::Kind::kSpecification) {
          static const char* const kClass[] = {"s", "i", "f"};
          out += (t.numbered ? "#" : "@") + std::to_string(t.index) +
                 kClass[static_cast<int>(t.argument)];
        }
        out += "'" + std::string(t.written) + "'";
      });
  return out;
}

class TypedTokensTest : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedTokensTest, SplitsIntoTextAndSpecificationsWithTheirArguments) {
  const TypedCase& c = GetParam();
  std::size_t highest = 99;
  EXPECT_EQ(Typed(c.templ, highest), c.tokens) << c.templ;
  EXPECT_EQ(highest, c.highest) << c.templ;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedTokensTest,
    testing::Values(
        TypedCase{"", "", 0}, TypedCase{nullptr, "", 0},
        TypedCase{"%d of %s", "@0i'%d' ' of ' @1s'%s'", 1},
        // ":1".."":9" name positions 0..8, ":0" position 9; numbered ones do
        // not take a turn.
        TypedCase{"%s:2 %d %f:0 %x",
                  "#1s'%s' ' ' @0i'%d' ' ' #9f'%f' ' ' @1i'%x'", 9},
        // A specification runs to the first letter of a class.
        TypedCase{"%-08.3f|%lld|%5.2s",
                  "@0f'%-08.3f' '|' @1i'%lld' '|' @2s'%5.2s'", 2},
        TypedCase{"%n%c", "@0i'%n%c'", 0},
        TypedCase{"100%% done", "'100' @0i'%% d' 'one'", 0},
        // ":" without a digit is text; an unfinished "%" ends the template.
        TypedCase{"%d:x", "@0i'%d' ':x'", 0},
        TypedCase{"a %d b %-5", "'a ' @0i'%d' ' b '", 0}));

struct SlotCase {
  const char* templ;
  const char* conversions;  // letter and ordinal of each
  const char* shown;        // text tokens as they stand, references as [N]
};

class SlotTokensTest : public testing::TestWithParam<SlotCase> {};

TEST_P(SlotTokensTest, ReadsConversionsAndReferencesEachItsOwnWay) {
  const SlotCase& c = GetParam();
  std::string conversions;
  const std::size_t count = ryx::TokenizeSlotConversions(
      c.templ, [&](char letter, std::size_t ordinal) {
        conversions += letter + std::to_string(ordinal) + " ";
      });
  std::string shown;
  ryx::TokenizeSlotReferences(c.templ, [&](const ryx::SlotToken& t) {
    shown += t.kind == ryx::SlotToken::Kind::kText
                 ? std::string(t.written)
                 : "[" + std::to_string(t.slot) + "]";
  });
  EXPECT_EQ(conversions, c.conversions) << c.templ;
  EXPECT_EQ(count * 3, conversions.size()) << c.templ;
  EXPECT_EQ(shown, c.shown) << c.templ;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlotTokensTest,
    testing::Values(
        SlotCase{"", "", ""}, SlotCase{nullptr, "", ""},
        SlotCase{"%d%s %d:2 %s:1!", "d0 s1 d2 s3 ", "s [1] [0]!"},
        // A "%" pair that is no conversion is skipped by both readings.
        SlotCase{"100%% %q:1 ok", "", "100 :1 ok"},
        // "%d%d" is two conversions, and the output drops "%d%" and shows "db".
        SlotCase{"a%d%db", "d0 d1 ", "adb"},
        // A reference to slot 0 or a non-digit shows nothing; ":" at the end
        // and "%" at the end end the output.
        SlotCase{"x%d:0y%d:zw", "d0 d1 ", "xyw"}, SlotCase{"x%d:", "d0 ", "x"},
        SlotCase{"x%", "", "x"}, SlotCase{"x%d", "d0 ", "x"}));

}  // namespace
