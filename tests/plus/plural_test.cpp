// SPDX-License-Identifier: Apache-2.0
// Plural selection: CLDR categories from ICU, the key convention and the
// order in which TranslatePlural tries the forms, on fixtures and on real
// pdf.js viewer files.
#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "RyXlatePlus.h"
#include "plus_resources.h"

namespace {

using ryx::PluralCategory;
using ryx::test::PdfjsText;
using ryx::test::PlusBundle;

struct CategoryCase {
  const char* language;
  const char* country;
  long long n;
  PluralCategory expected;
};

TEST(PluralCategoryTest, CldrCategoryOfACount) {
  const CategoryCase cases[] = {
      {"pl", "", 1, PluralCategory::kOne},
      {"pl", "", 3, PluralCategory::kFew},
      {"pl", "", 5, PluralCategory::kMany},
      {"pl", "", 22, PluralCategory::kFew},
      {"pl", "", 12, PluralCategory::kMany},
      {"ru", "", 21, PluralCategory::kOne},
      {"ru", "", 11, PluralCategory::kMany},
      {"ar", "", 0, PluralCategory::kZero},
      {"ar", "", 2, PluralCategory::kTwo},
      {"ar", "", 11, PluralCategory::kMany},
      {"ar", "", 100, PluralCategory::kOther},
      {"ar", "", 103, PluralCategory::kFew},
      {"ja", "", 0, PluralCategory::kOther},
      {"ja", "", 1, PluralCategory::kOther},
      {"ja", "", 2, PluralCategory::kOther},
      {"ja", "", 1000000, PluralCategory::kOther},
      {"en", "", 0, PluralCategory::kOther},
      {"en", "", 1, PluralCategory::kOne},
      // The dictionary side spells codes in upper case.
      {"PL", nullptr, 3, PluralCategory::kFew},
      // A null or empty language is English.
      {nullptr, nullptr, 1, PluralCategory::kOne},
      {"", "", 2, PluralCategory::kOther},
      // The country matters where CLDR says so.
      {"pt", "", 0, PluralCategory::kOne},
      {"pt", "PT", 0, PluralCategory::kOther},
      {"pt", "pt", 0, PluralCategory::kOther},
      // French has "many" for whole millions.
      {"fr", "", 1000000, PluralCategory::kMany},
      {"fr", "", 1, PluralCategory::kOne},
      // A language CLDR does not know has only "other".
      {"qq", "", 1, PluralCategory::kOther},
      // Negative counts take the category of their magnitude.
      {"ru", "", -21, PluralCategory::kOne},
      // Beyond what a double holds exactly, the last digits still decide.
      {"ru", "", 1000000000000000001LL, PluralCategory::kOne},
      {"ru", "", 1000000000000000003LL, PluralCategory::kFew},
      {"ru", "", LLONG_MAX, PluralCategory::kMany},  // ...807
      {"pl", "", LLONG_MIN, PluralCategory::kMany},  // ...808
  };
  for (const CategoryCase& c : cases) {
    EXPECT_EQ(ryx::PluralCategoryName(
                  ryx::SelectPluralCategory(c.language, c.country, c.n)),
              std::string(ryx::PluralCategoryName(c.expected)))
        << (c.language ? c.language : "(null)") << "_"
        << (c.country ? c.country : "(null)") << " " << c.n;
  }
}

// The categories kept for small counts and those asked of ICU for larger
// ones agree with ICU itself, across the boundary between the two.
TEST(PluralCategoryTest, AgreesWithIcuOnEveryCountAroundTheKeptOnes) {
  for (const char* language : {"pl", "ru", "ar", "fr", "lv", "cy"}) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> icu(
        icu::PluralRules::forLocale(icu::Locale(language), status));
    ASSERT_TRUE(U_SUCCESS(status)) << language;
    for (long long n = 0; n < 2100; ++n) {
      std::string expected;
      icu->select(static_cast<double>(n)).toUTF8String(expected);
      ASSERT_EQ(
          ryx::PluralCategoryName(ryx::SelectPluralCategory(language, "", n)),
          expected)
          << language << " " << n;
    }
  }
}

std::string Names(const std::vector<PluralCategory>& categories) {
  std::string names;
  for (PluralCategory c : categories) {
    if (!names.empty()) names += " ";
    names += ryx::PluralCategoryName(c);
  }
  return names;
}

TEST(PluralCategoryTest, CategoriesALanguageNeeds) {
  const struct {
    const char* language;
    const char* country;
    const char* expected;
  } cases[] = {
      {"pl", "", "one few many other"},
      {"ru", "", "one few many other"},
      {"ar", "", "zero one two few many other"},
      {"ja", "", "other"},
      {"en", "", "one other"},
      {nullptr, nullptr, "one other"},
      {"qq", "", "other"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Names(ryx::PluralCategoriesOf(c.language, c.country)), c.expected)
        << (c.language ? c.language : "(null)");
  }
}

TEST(PluralKeyTest, SplitsBaseAndVariant) {
  const struct {
    const char* name;
    bool split;
    const char* base;
    const char* variant;
    bool isCount;
    long long count;
    PluralCategory category;
  } cases[] = {
      {"find_match_count[few]", true, "find_match_count", "few", false, 0,
       PluralCategory::kFew},
      {"files[OTHER]", true, "files", "OTHER", false, 0,
       PluralCategory::kOther},
      {"files[0]", true, "files", "0", true, 0, PluralCategory::kOther},
      {"files[42]", true, "files", "42", true, 42, PluralCategory::kOther},
      {"a[b][one]", true, "a[b]", "one", false, 0, PluralCategory::kOne},
      {"files", false, "", "", false, 0, PluralCategory::kOther},
      {"files[]", false, "", "", false, 0, PluralCategory::kOther},
      {"[one]", false, "", "", false, 0, PluralCategory::kOther},
      {"files[several]", false, "", "", false, 0, PluralCategory::kOther},
      {"files[-1]", false, "", "", false, 0, PluralCategory::kOther},
      {"files[one] ", false, "", "", false, 0, PluralCategory::kOther},
      {"files[1234567890123456789]", false, "", "", false, 0,
       PluralCategory::kOther},
  };
  for (const auto& c : cases) {
    ryx::PluralKeyName out;
    ASSERT_EQ(ryx::SplitPluralKey(c.name, out), c.split) << c.name;
    if (!c.split) continue;
    EXPECT_EQ(out.base, c.base) << c.name;
    EXPECT_EQ(out.variant, c.variant) << c.name;
    EXPECT_EQ(out.isCount, c.isCount) << c.name;
    if (c.isCount) {
      EXPECT_EQ(out.count, c.count) << c.name;
    } else {
      EXPECT_EQ(out.category, c.category) << c.name;
    }
  }
}

struct PluralCase {
  const char* locale;
  const char* key;
  long long n;
  const char* expected;  // null: no answer
};

TEST(TranslatePluralTest, FormOfTheCountInTheTranslatorsLanguage) {
  const PluralCase cases[] = {
      {"pl", "files", 1, "pl one"},
      {"pl", "files", 3, "pl few"},
      {"pl", "files", 5, "pl many"},
      {"pl", "files", 22, "pl few"},
      {"ru", "files", 21, "ru one"},
      {"ru", "files", 25, "ru many"},
      {"ar", "files", 2, "ar two"},
      {"ar", "files", 11, "ar many"},
      {"ar", "files", 100, "ar other"},
      // The explicit [0] comes before the category [zero].
      {"ar", "files", 0, "ar exactly 0"},
      {"ar", "limit", 0, "ar zero"},
      // Missing categories fall back to [other].
      {"ar", "files", 1, "ar other"},
      {"ar", "files", 3, "ar other"},
      {"ja", "files", 1, "ja other"},
      {"ja", "files", 0, "ja other"},
      {"ja", "files", 21, "ja other"},
      // The translator's country chooses the rules, and its file the text.
      {"pt", "files", 0, "pt one"},
      {"pt_PT", "files", 0, "pt-PT other"},
      {"en", "files", 1, "en exactly 1"},
      {"en", "files", 2, "en other"},
      {"en", "files", -1, "en one"},
      // Without [other], the plain key; without that, nothing.
      {"de", "files", 7, "de plain"},
      {"de", "matches", 1, "de one"},
      {"de", "matches", 2, nullptr},
      {"en", "plain", 3, "en plain"},
      {"en", "absent", 3, nullptr},
      // Keys ignore ASCII case, plural keys too.
      {"pl", "FILES", 3, "pl few"},
  };
  for (const PluralCase& c : cases) {
    ryx::XlateRef t = PlusBundle("App", c.locale);
    ASSERT_TRUE(t);
    const char* text = ryx::TranslatePlural(t.get(), c.key, c.n);
    EXPECT_STREQ(text, c.expected) << c.locale << " " << c.key << " " << c.n;
  }
}

TEST(TranslatePluralTest, NullTranslatorOrKeyAnswersNull) {
  ryx::XlateRef t = PlusBundle("App", "pl");
  EXPECT_EQ(ryx::TranslatePlural(nullptr, "files", 1), nullptr);
  EXPECT_EQ(ryx::TranslatePlural(t.get(), nullptr, 1), nullptr);
}

TEST(TranslatePluralTest, KeysOfAnyLength) {
  ryx::XlateRef t = PlusBundle("App", "en_US");
  const std::string key = ryx::test::LongPluralKey();
  EXPECT_STREQ(ryx::TranslatePlural(t.get(), key.c_str(), 1), "long one");
  EXPECT_STREQ(ryx::TranslatePlural(t.get(), key.c_str(), 5), "long other");
}

// The pdf.js viewer files: the CLDR category decides, whatever other
// variants a file carries.
TEST(TranslatePluralTest, RealViewerFiles) {
  const struct {
    const char* locale;
    const char* key;
    long long n;
    const char* form;
  } cases[] = {
      {"pl", "find_match_count_limit", 1, "one"},
      {"pl", "find_match_count_limit", 3, "few"},
      {"pl", "find_match_count_limit", 5, "many"},
      {"pl", "find_match_count_limit", 22, "few"},
      // The file has [zero], but Polish 0 is "many".
      {"pl", "find_match_count_limit", 0, "many"},
      {"ru", "find_match_count", 21, "one"},
      {"ru", "find_match_count", 5, "many"},
      {"ar", "find_match_count_limit", 0, "zero"},
      {"ar", "find_match_count_limit", 2, "two"},
      {"ar", "find_match_count_limit", 3, "few"},
      {"ja", "find_match_count", 1, "other"},
      // English has no "zero": 0 takes [other].
      {"en-US", "find_match_count_limit", 0, "other"},
      {"en-US", "find_match_count_limit", 1, "one"},
  };
  for (const auto& c : cases) {
    ryx::XlateRef t = PlusBundle("Viewer", c.locale);
    ASSERT_TRUE(t);
    const char* text = ryx::TranslatePlural(t.get(), c.key, c.n);
    ASSERT_NE(text, nullptr) << c.locale << " " << c.key << " " << c.n;
    EXPECT_EQ(text,
              PdfjsText(c.locale, std::string(c.key) + "[" + c.form + "]"))
        << c.locale << " " << c.key << " " << c.n;
  }
}

}  // namespace
