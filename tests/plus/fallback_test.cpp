// SPDX-License-Identifier: Apache-2.0
// FallbackTranslator in one process, on the real pdf.js viewer files: a
// locale that lacks keys is completed from the default bundle, key by key,
// and the handle shares its chain as a value.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "RyXlatePlus.h"
#include "plus_resources.h"

namespace {

using ryx::FallbackRole;
using ryx::FallbackTranslator;
using ryx::test::PdfjsText;

TEST(FallbackTranslatorTest, KeysTheLocaleLacksComeFromTheDefaultBundle) {
  ryx::test::UsePlusResources();
  const FallbackTranslator f("Viewer", "ach");
  // "ach" has this key: its own text.
  EXPECT_EQ(f.Translate("previous.title"), PdfjsText("ach", "previous.title"));
  ryx::FallbackAnswer own = f.Explain("previous.title");
  ASSERT_NE(own.link, nullptr);
  EXPECT_EQ(own.link->role, FallbackRole::kLocale);
  EXPECT_EQ(own.Describe(), "locale \"ach\": bundle Viewer ach");

  // It lacks this one, which the default (en-US text) has.
  const ryx::FallbackAnswer filled = f.Explain("find_entire_word_label");
  ASSERT_NE(filled.text, nullptr);
  EXPECT_EQ(filled.text, PdfjsText("en-US", "find_entire_word_label"));
  ASSERT_NE(filled.link, nullptr);
  EXPECT_EQ(filled.link->role, FallbackRole::kDefaultBundle);
  EXPECT_FALSE(filled.link->dictionary);
  EXPECT_EQ(filled.Describe(), "default bundle: bundle Viewer (no locale)");

  // Plural forms too, under English rules for the English text.
  EXPECT_EQ(f.TranslatePlural("find_match_count", 1),
            PdfjsText("en-US", "find_match_count[one]"));

  const ryx::FallbackAnswer none = f.Explain("no_such_key");
  EXPECT_EQ(none.text, nullptr);
  EXPECT_EQ(none.link, nullptr);
  EXPECT_EQ(none.Describe(), "not found");
  EXPECT_EQ(f.Translate(nullptr), nullptr);
  EXPECT_EQ(f.TranslatePlural(nullptr, 1), nullptr);
}

TEST(FallbackTranslatorTest, ChainHasNoDuplicates) {
  ryx::test::UsePlusResources();
  // pl-PL has no file: it reaches pl, whose parent is the default. The
  // English bundle en-US is not reached by "en", which falls back to the
  // default bundle again.
  const FallbackTranslator f("Viewer", "pl-PL");
  std::string chain;
  for (const ryx::FallbackLink& link : f.Chain()) {
    ASSERT_TRUE(link.translator);
    ryx::FallbackAnswer a;
    a.link = &link;
    chain += a.Describe() + "\n";
  }
  EXPECT_EQ(chain.substr(0, chain.find("\nlanguage dictionary")),
            "locale \"pl-PL\": bundle Viewer pl\n"
            "default bundle: bundle Viewer (no locale)");
  for (std::size_t i = 0; i < f.Chain().size(); ++i) {
    for (std::size_t j = i + 1; j < f.Chain().size(); ++j) {
      EXPECT_NE(f.Chain()[i].translator.get(), f.Chain()[j].translator.get());
    }
  }
}

TEST(FallbackTranslatorTest, CopiesShareTheChainAndMovedFromAnswersNull) {
  ryx::test::UsePlusResources();
  FallbackTranslator f("Viewer", "ru");
  const char* text = f.Translate("previous.title");
  ASSERT_NE(text, nullptr);
  FallbackTranslator copy = f;
  EXPECT_EQ(copy.Translate("previous.title"),
            text);  // the same translator's text
  FallbackTranslator moved = std::move(f);
  EXPECT_EQ(moved.Translate("previous.title"), text);
  EXPECT_EQ(f.Translate("previous.title"),
            nullptr);  // NOLINT: moved-from is empty
  EXPECT_TRUE(f.Chain().empty());
  f = copy;  // assignable again
  EXPECT_EQ(f.Translate("previous.title"), text);
  // The text outlives the copies that go, while one holds the chain.
  copy = FallbackTranslator("Viewer", "ja");
  moved = FallbackTranslator(nullptr, "ru");
  EXPECT_TRUE(moved.Chain().empty());
  EXPECT_STREQ(f.Translate("previous.title"), text);
}

TEST(FallbackTranslatorTest, FormatFillsTheTextOrTheKey) {
  ryx::test::UsePlusResources();
  const FallbackTranslator f("App", "pl");
  EXPECT_EQ(f.FormatPlural("files", 3, {"7"}), "pl few (7)");
  EXPECT_EQ(f.Format("Missing %0 and %1", {"a", "b"}), "Missing a and b");
  EXPECT_EQ(f.Format("Missing", {}), "Missing");
  // A long insert is not cut.
  const std::string big(5000, 'x');
  EXPECT_EQ(f.Format("%0%0%0", {big.c_str()}), big + big + big);
}

}  // namespace
