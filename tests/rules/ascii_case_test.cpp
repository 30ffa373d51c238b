// SPDX-License-Identifier: Apache-2.0
#include "rules/ascii_case.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <string>

#include "support/temp_tree.h"

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(AsciiCaseTest, ComparesLikeStrcasecmpInTheCLocale) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"Greeting", "GREETING", 0},
      {"", "", 0},
      {"a", "", 1},
      {"", "a", -1},
      {"abc", "ABD", -1},
      {"[", "a", -1},
      // Only ASCII letters fold: É (C3 89) and é (C3 A9) stay different.
      {"\xC3\x89", "\xC3\xA9", -1},
      {"\xFF", "a", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(ryx::AsciiCaseCompare(c.a, c.b)), c.sign)
        << c.a << " " << c.b;
  }
  EXPECT_EQ(ryx::AsciiCaseCompareN("Key Greeting", "KEY ", 4), 0);
  EXPECT_NE(ryx::AsciiCaseCompareN("Key\tGreeting", "KEY ", 4), 0);
  EXPECT_EQ(ryx::AsciiCaseCompareN("Val", "VALUE", 3), 0);
  EXPECT_LT(ryx::AsciiCaseCompareN("Val", "VALUE", 4), 0);
}

TEST(AsciiCaseTest, EqualsStartsWithAndEndsWithFoldOnlyAsciiLetters) {
  struct Case {
    std::string_view text;
    std::string_view part;
    bool equals, starts, ends;
  };
  const Case cases[] = {
      {"MyApp_fr.PROPERTIES", ".properties", false, false, true},
      {"Key Greeting", "KEY", false, true, false},
      {"Direction", "direction", true, true, true},
      {"", "", true, true, true},
      {"ab", "abc", false, false, false},
      // Only ASCII letters fold: Ã (C3 89) and Ã© (C3 A9) stay different.
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\xA9", false, false, false},
      {"\xC3\x89t\xC3\xA9", "T\xC3\xA9", false, false, true},
      {std::string_view("a\0b", 3), std::string_view("A\0B", 3), true, true,
       true},
      {std::string_view("a\0b", 3), "a", false, true, false},
      // Longer than a word: the last bytes are compared as a word that
      // overlaps the one before.
      {"settings.network.proxyHost", "SETTINGS.NETWORK.PROXYHOST", true, true,
       true},
      {"settings.network.proxyHost", "settings.network.proxyHosT", true, true,
       true},
      {"settings.network.proxyHost", "settings.network.proxyHosu", false, false,
       false},
      {"abcdefghI", "ABCDEFGHi", true, true, true},
      {"abcdefgh@", "ABCDEFGH`", false, false,
       false},  // 0x40 and 0x60: no letters
      {"abcdefgh[", "ABCDEFGH{", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ryx::AsciiEquals(c.text, c.part), c.equals)
        << c.text << " " << c.part;
    EXPECT_EQ(ryx::AsciiStartsWith(c.text, c.part), c.starts)
        << c.text << " " << c.part;
    EXPECT_EQ(ryx::AsciiEndsWith(c.text, c.part), c.ends)
        << c.text << " " << c.part;
  }
}

// A host that runs in a Turkish locale, where strcasecmp no longer folds "I"
// to "i", still finds its keys.
TEST(AsciiCaseTest, HostLocaleDoesNotChangeWhatMatches) {
  ryx::test::TempTree tree;
  const std::string command = "localedef -i tr_TR -f UTF-8 " +
                              tree.Path("tr_TR.UTF-8") + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0)
    GTEST_SKIP() << "localedef unavailable";
  setenv("LOCPATH", tree.Root().c_str(), 1);
  if (std::setlocale(LC_ALL, "tr_TR.UTF-8") == nullptr) {
    GTEST_SKIP() << "Turkish locale unavailable";
  }
  // The dictionaries' order and the bundle keys' equality.
  std::map<std::string, const char*, StringILess> texts;
  texts.emplace("Title", "text");
  EXPECT_NE(texts.find("TITLE"), texts.end());
  EXPECT_EQ(ryx::AsciiCaseCompare("IMAGES", "images"), 0);
  EXPECT_TRUE(ryx::AsciiEquals("TITLE", "title"));
  EXPECT_EQ(
      ryx::AsciiCaseCompareN("IMAGE DIRECTORY /x", "Image Directory ", 16), 0);
  std::setlocale(LC_ALL, "C");
}

}  // namespace
