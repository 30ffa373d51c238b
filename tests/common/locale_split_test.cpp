/*
 * Runs SplitLocale over a table of locale strings and checks the returned count and both output
 * strings for each row. One test body serves the whole table, so covering another form of locale
 * takes only another row.
 */
#include "common/locale_split.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
  const char* locale;
  // The expected return value. It does not tell which strings are filled: "-CA" gives 2 with an
  // empty language, and "sr-Latn-" gives 2 with an empty country.
  int parts;
  const char* language;
  const char* country;
};

class SplitLocaleTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLocaleTest, SplitsIntoLanguageAndCountry) {
  const SplitCase& c = GetParam();
  // Both outputs start non-empty, so a row that expects "" shows the old content was cleared.
  std::string language = "stale";
  std::string country = "stale";
  EXPECT_EQ(SplitLocale(c.locale, language, country), c.parts) << c.locale;
  EXPECT_EQ(language, c.language) << c.locale;
  EXPECT_EQ(country, c.country) << c.locale;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLocaleTest,
    testing::Values(SplitCase{"", 0, "", ""}, SplitCase{"fr", 1, "fr", ""},
                    SplitCase{"fr-CA", 2, "fr", "CA"},
                    SplitCase{"fr_CA", 2, "fr", "CA"},
                    SplitCase{"fr-CAN", 1, "fr", ""},
                    SplitCase{"fr-", 1, "fr", ""},
                    SplitCase{"zh-Hant-TW", 2, "zh", "TW"},
                    SplitCase{"en-US-POSIX", 2, "en", "US"},
                    SplitCase{"zh_Hant_TW", 1, "zh", ""},
                    // A "-" anywhere wins over an earlier "_".
                    SplitCase{"fr_CA-x", 1, "fr_CA", ""},
                    SplitCase{"-CA", 2, "", "CA"},
                    // After a script code the country may have any length.
                    SplitCase{"sr-Latn-RSX-y", 2, "sr", "RSX"},
                    SplitCase{"sr-Latn-", 2, "sr", ""},
                    SplitCase{"FR-ca", 2, "FR", "ca"}));

}  // namespace
