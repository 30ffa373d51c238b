// SPDX-License-Identifier: Apache-2.0
// Pseudo-translation of one text: letters accented, brackets, padding, and
// every placeholder and escape of the template rules kept.
#include "exchange/pseudo_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RyXlate.h"

namespace {

struct PseudoCase {
  const char* text;
  unsigned expand;
  const char* expected;
};

TEST(PseudoTextTest, AccentsBracketsAndPadsAroundPlaceholders) {
  const PseudoCase cases[] = {
      {"Save", 30, "[Šåṽé~~]"},  // 4 characters: 1.2 rounded up
      {"Save", 0, "[Šåṽé]"},
      {"Save", 100, "[Šåṽé~~~~]"},
      {"", 30, ""},
      {"Café", 50, "[Çåƒé~~]"},  // characters, not bytes, are counted
      {"Hello, %0! You have %1 messages", 0,
       "[Ĥéĺĺö, %0! Ýöû ĥåṽé %1 ṁéššåĝéš]"},
      {"{1} of {0} files", 0, "[{1} öƒ {0} ƒîĺéš]"},
      {"Copied %s of %ld", 0, "[Çöþîéđ %s öƒ %ld]"},
      {"%s:2 files on %d:1", 0, "[%s:2 ƒîĺéš öñ %d:1]"},
      {"Weight %5.2f kg", 0, "[Ŵéîĝĥŧ %5.2f ķĝ]"},
      {"100%% sure of %s", 0, "[100%% šûŕé öƒ %s]"},
      // Brace spans are a host's placeholders, kept whole.
      {"{{name}} is {0}", 0, "[{{name}} îš {0}]"},
      {"{0x} stays", 0, "[{0x} šŧåýš]"},
      {"of {{pagesCount}}", 0, "[öƒ {{pagesCount}}]"},
      {"On {0,date} at {1,time,short}", 0, "[Öñ {0,date} åŧ {1,time,short}]"},
      {"{0,choice,0#none|1#{0} file} x", 0, "[{0,choice,0#none|1#{0} file} ẋ]"},
      {"a { b", 0, "[å { ƀ]"},
      // Markup and character references, which a host renders.
      {"<b>Bold</b> &amp; <a href=\"x\">more</a><br/>", 0,
       "[<b>Ɓöĺđ</b> &amp; <a href=\"x\">ṁöŕé</a><br/>]"},
      {"&#160;&#xA0;ok", 0, "[&#160;&#xA0;öķ]"},
      {"a < b > c, Tom & Jerry; x &; <", 0, "[å < ƀ > ç, Ŧöṁ & Ĵéŕŕý; ẋ &; <]"},
      // White space at the ends stays outside, where a translation has it.
      {" Name: ", 0, " [Ñåṁé:] "},
      {"\nSee below\n", 0, "\n[Šéé ƀéĺöŵ]\n"},
      {"  ", 30, "  "},
      {"Line one\nline two", 0, "[Ĺîñé öñé\nĺîñé ŧŵö]"},
      // A lone "%" at the end would join whatever followed it into an
      // insert: the padding goes first and no closing bracket is added.
      {"Done 100%", 30, "[~~~Đöñé 100%"},
  };
  for (const PseudoCase& c : cases) {
    EXPECT_EQ(ryxtool::PseudoText(c.text, c.expand), c.expected) << c.text;
  }
}

// What a host makes of the pseudo text with inserts: the same inserts in the
// same places as in the reference text.
TEST(PseudoTextTest, InsertsStillLandWhereTheReferencePutsThem) {
  const std::vector<const char*> templates = {
      "File %0 not found in %1",
      "{1} of {0}",
      "%s items, %s left",
      "100%% of %0",
      "Rate %5",
      "Total: %0 (%1)",
      "Done 100%",
      "% s",
  };
  const char* inserts[] = {"ALPHA", "BETA", "GAMMA"};
  for (const char* t : templates) {
    const std::string pseudo = ryxtool::PseudoText(t, 30);
    char expected[256];
    char actual[256];
    CRyXlate::FormatMessage(expected, sizeof expected, t, 3, inserts);
    CRyXlate::FormatMessage(actual, sizeof actual, pseudo.c_str(), 3, inserts);
    for (const char* insert : inserts) {
      const std::string e(expected);
      const std::string a(actual);
      const auto count = [](const std::string& s, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = s.find(part); at != std::string::npos;
             at = s.find(part, at + 1))
          ++n;
        return n;
      };
      EXPECT_EQ(count(a, insert), count(e, insert))
          << t << " -> " << pseudo << ": " << a;
    }
  }
}

}  // namespace
