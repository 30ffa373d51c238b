// SPDX-License-Identifier: Apache-2.0
#include "rules/locale.h"

#include <gtest/gtest.h>

namespace {

// Checks how locale strings are taken apart: into language and country, into the chain of parents
// a lookup falls back through, and into what the dictionary and bundle sides ask for. The first
// two run as tables of rows, one test per row, and the chain test holds two functions against the
// same row so that they cannot drift apart. The last test shows where an absent language turns
// into "en", which the plain split does not do.
struct SplitCase {
  const char* locale;
  int parts;
  const char* language;
  const char* country;
};

class SplitLocaleTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLocaleTest, SplitsIntoLanguageAndCountry) {
  const SplitCase& c = GetParam();
  // Filled beforehand so that a part left unwritten shows: for "" both strings must come back
  // empty, not "stale".
  std::string language = "stale";
  std::string country = "stale";
  EXPECT_EQ(SplitLocale(c.locale, language, country), c.parts) << c.locale;
  EXPECT_EQ(language, c.language) << c.locale;
  EXPECT_EQ(country, c.country) << c.locale;
}

// The count tells which form was recognized, not that both parts hold text: "-CA" gives 2 with an
// empty language, "sr-Latn-" gives 2 with an empty country.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLocaleTest,
    testing::Values(
        SplitCase{"", 0, "", ""}, SplitCase{"fr", 1, "fr", ""},
        SplitCase{"fr-CA", 2, "fr", "CA"}, SplitCase{"fr_CA", 2, "fr", "CA"},
        SplitCase{"fr-CAN", 1, "fr", ""}, SplitCase{"fr-", 1, "fr", ""},
        SplitCase{"zh-Hant-TW", 2, "zh", "TW"},
        SplitCase{"en-US-POSIX", 2, "en", "US"},
        SplitCase{"zh_Hant_TW", 1, "zh", ""},
        // A "-" anywhere wins over an earlier "_".
        SplitCase{"fr_CA-x", 1, "fr_CA", ""}, SplitCase{"-CA", 2, "", "CA"},
        // After a script code the country may have any length.
        SplitCase{"sr-Latn-RSX-y", 2, "sr", "RSX"},
        SplitCase{"sr-Latn-", 2, "sr", ""}, SplitCase{"FR-ca", 2, "FR", "ca"}));

}  // namespace

namespace {

struct ChainCase {
  const char* locale;
  std::vector<std::string> chain;  // the locale, then its parents
};

class LocaleFallbackChainTest : public testing::TestWithParam<ChainCase> {};

TEST_P(LocaleFallbackChainTest, CutsAtTheLastDashElseTheLastUnderscore) {
  const ChainCase& c = GetParam();
  EXPECT_EQ(ryx::LocaleFallbackChain(c.locale), c.chain) << c.locale;
  // The lengths name the same parents, longest first, ending in the default.
  const std::vector<std::size_t> lengths = ryx::ParentLocaleLengths(c.locale);
  // The chain starts with the locale itself, which the lengths leave out: "fr-CA" has lengths 2
  // and 0 against a chain of three. The loop reads chain[k + 1], so a mismatch must stop the test
  // here.
  ASSERT_EQ(lengths.size() + 1, c.chain.size()) << c.locale;
  for (std::size_t k = 0; k < lengths.size(); ++k) {
    EXPECT_EQ(std::string(c.locale).substr(0, lengths[k]), c.chain[k + 1]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleFallbackChainTest,
    testing::Values(
        ChainCase{"", {""}}, ChainCase{"fr", {"fr", ""}},
        ChainCase{"fr-CA", {"fr-CA", "fr", ""}},
        ChainCase{"fr_CA", {"fr_CA", "fr", ""}},
        ChainCase{"zh-Hant-TW", {"zh-Hant-TW", "zh-Hant", "zh", ""}},
        // "_" counts only before the first "-".
        ChainCase{"zh_Hant-TW_x", {"zh_Hant-TW_x", "zh_Hant", "zh", ""}},
        ChainCase{"a_b_c", {"a_b_c", "a_b", "a", ""}},
        // A separator at the start makes no parent of its own; empty parts
        // between separators do.
        ChainCase{"-CA", {"-CA", ""}},
        ChainCase{"fr--CA", {"fr--CA", "fr-", "fr", ""}},
        ChainCase{"fr-", {"fr-", "fr", ""}}));

// What a locale string asks of each side: GetBundle's dictionary request and
// GetLanguage's bundle locale.
TEST(LocaleRequestTest, EachSideAsksWhatTheEntryPointsAsk) {
  struct Case {
    const char* locale;
    const char* language;
    const char* country;
  };
  // Only the empty locale gets a default language; "x_" keeps its own and merely lacks a country.
  for (const Case& c : std::vector<Case>{{"fr_CA", "fr", "CA"},
                                         {"FR-ca", "FR", "ca"},
                                         {"fr-CAN", "fr", ""},
                                         {"fr_CA_x", "fr", ""},
                                         {"zh-Hant-TW", "zh", "TW"},
                                         {"zh_Hant_TW", "zh", ""},
                                         {"fil_PH", "fil", "PH"},
                                         {"x_", "x", ""},
                                         {"", "en", ""}}) {
    const ryx::DictionaryRequest request = ryx::DictionaryRequestOf(c.locale);
    EXPECT_EQ(request.language, c.language) << c.locale;
    EXPECT_EQ(request.country, c.country) << c.locale;
  }
  // Null and empty mean the same on either side: no language becomes "en", and no country leaves
  // off the "-" too.
  EXPECT_EQ(ryx::BundleLocaleOf("fr", "CA"), "fr-CA");
  EXPECT_EQ(ryx::BundleLocaleOf("fr", nullptr), "fr");
  EXPECT_EQ(ryx::BundleLocaleOf("fr", ""), "fr");
  EXPECT_EQ(ryx::BundleLocaleOf(nullptr, "CA"), "en-CA");
  EXPECT_EQ(ryx::BundleLocaleOf("", nullptr), "en");
}

}  // namespace
