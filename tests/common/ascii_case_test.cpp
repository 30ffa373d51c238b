/*
 * Checks that case folding covers ASCII letters only and does not depend on the host's locale. The
 * first test runs the comparisons over a table and with length limits. The second builds a Turkish
 * locale in a temporary tree, switches the process to it and repeats matches through the
 * dictionary, the hashed key and the comparison itself.
 */
#include "common/ascii_case.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "bundle/char_ptr_with_hash.h"
#include "dictionary/dictionary.h"
#include "support/temp_tree.h"

namespace {

// Reduces a result to -1, 0 or 1, since only its sign is compared.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(AsciiCaseTest, ComparesLikeStrcasecmpInTheCLocale) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // "[" lies between the upper-case and lower-case letters, so its case shows that folding goes to
  // lower case. FF after "a" shows that bytes compare as unsigned.
  const Case cases[] = {
      {"Greeting", "GREETING", 0}, {"", "", 0},       {"a", "", 1},
      {"", "a", -1},               {"abc", "ABD", -1}, {"[", "a", -1},
      // Only ASCII letters fold: É (C3 89) and é (C3 A9) stay different.
      {"\xC3\x89", "\xC3\xA9", -1}, {"\xFF", "a", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(ryx::AsciiCaseCompare(c.a, c.b)), c.sign) << c.a << " " << c.b;
  }
  EXPECT_EQ(ryx::AsciiCaseCompareN("Key Greeting", "KEY ", 4), 0);
  EXPECT_NE(ryx::AsciiCaseCompareN("Key\tGreeting", "KEY ", 4), 0);
  EXPECT_EQ(ryx::AsciiCaseCompareN("Val", "VALUE", 3), 0);
  // The fourth position compares the NUL of "Val" with "u", so the shorter string comes first.
  EXPECT_LT(ryx::AsciiCaseCompareN("Val", "VALUE", 4), 0);
}

// A host that runs in a Turkish locale, where strcasecmp no longer folds "I"
// to "i", still finds its keys.
TEST(AsciiCaseTest, HostLocaleDoesNotChangeWhatMatches) {
  ryx::test::TempTree tree;
  const std::string command = "localedef -i tr_TR -f UTF-8 " +
                              tree.Path("tr_TR.UTF-8") + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef unavailable";
  // Must precede setlocale, which looks for the new locale there.
  setenv("LOCPATH", tree.Root().c_str(), 1);
  if (std::setlocale(LC_ALL, "tr_TR.UTF-8") == nullptr) {
    GTEST_SKIP() << "Turkish locale unavailable";
  }
  Dictionary texts;
  texts.emplace("Title", "text");
  EXPECT_NE(texts.find("TITLE"), texts.end());
  using Key = CharPtrWithHash<false, (char)0>;
  EXPECT_TRUE(Key::equal()(Key("IMAGES"), Key("images")));
  EXPECT_EQ(ryx::AsciiCaseCompareN("IMAGE DIRECTORY /x", "Image Directory ", 16), 0);
  std::setlocale(LC_ALL, "C");
}

}  // namespace
