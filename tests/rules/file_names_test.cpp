// SPDX-License-Identifier: Apache-2.0
// The names of bundle and dictionary files, and where the root search looks.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rules/bundle_names.h"
#include "rules/dictionary_names.h"
#include "rules/root_candidates.h"

namespace {

// When isBundle is false, bundle and locale are never compared, because the test returns before
// reaching them. The table leaves them empty there.
struct BundleNameCase {
  const char* fileName;
  bool isBundle;
  const char* bundle;
  const char* locale;
};

class BundleFileNameTest : public testing::TestWithParam<BundleNameCase> {};

// The name is cut at its first underscore, so App_fr_CA.properties gives App and fr_CA, and later
// underscores stay in the locale.
TEST_P(BundleFileNameTest, NameUpToTheFirstUnderscoreLocaleUpToTheSuffix) {
  const BundleNameCase& c = GetParam();
  const std::optional<ryx::BundleFileName> name =
      ryx::ParseBundleFileName(c.fileName);
  ASSERT_EQ(name.has_value(), c.isBundle) << c.fileName;
  // Names that are expected to be refused end here. Without this return the lines below would
  // dereference an empty optional.
  if (!name) return;
  EXPECT_EQ(name->bundle, c.bundle) << c.fileName;
  EXPECT_EQ(name->locale, c.locale) << c.fileName;
}

// App.properties and App_.properties both give App with an empty locale, so parsing is not
// one-to-one. BundleFileNameOf returns the form without the underscore for that pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, BundleFileNameTest,
    testing::Values(
        BundleNameCase{"App.properties", true, "App", ""},
        BundleNameCase{"App_fr.properties", true, "App", "fr"},
        BundleNameCase{"App_fr_CA.properties", true, "App", "fr_CA"},
        BundleNameCase{"My-App_zh-Hant.properties", true, "My-App", "zh-Hant"},
        // The suffix ignores ASCII case; the rest keeps its case.
        BundleNameCase{"App_FR.PROPERTIES", true, "App", "FR"},
        BundleNameCase{"_fr.properties", true, "", "fr"},
        BundleNameCase{"App_.properties", true, "App", ""},
        BundleNameCase{".properties", true, "", ""},
        BundleNameCase{"App_fr.properties.bak", false, "", ""},
        BundleNameCase{"App_fr.propertie", false, "", ""},
        // A dotless I is no ASCII letter.
        BundleNameCase{"App.propert\xC4\xB1"
                       "es",
                       false, "", ""}));

// An empty result means that the locale has no alias. The underscore has to be at index 2: fr_CA
// qualifies, while f_CA (index 1) and fra_CA (index 3) do not. Once it qualifies, later
// underscores change too, as in zh_Hant_TW.
TEST(BundleLocaleAliasTest, UnderscoresFromTheThirdCharacterBecomeDashes) {
  const std::map<std::string, std::string> cases = {
      {"fr_CA", "fr-CA"}, {"zh_Hant_TW", "zh-Hant-TW"},
      {"fr", ""},         {"", ""},
      {"fr-CA", ""},      {"fra_CA", ""},  // "_" not third
      {"f_CA", ""},       {"fr_", "fr-"},
  };
  for (const auto& [locale, alias] : cases) {
    EXPECT_EQ(ryx::BundleLocaleAlias(locale), alias) << locale;
    // Where there is an alias, it is the spelling with every "_" a "-".
    if (!alias.empty()) {
      EXPECT_EQ(ryx::HyphenSpelling(locale), alias);
    }
  }
  // HyphenSpelling has no condition on position. It rewrites an underscore at index 3 or 1, where
  // BundleLocaleAlias gives nothing for locales of the same shape, so the two functions are not
  // interchangeable.
  EXPECT_EQ(ryx::HyphenSpelling("fil_PH"), "fil-PH");
  EXPECT_EQ(ryx::HyphenSpelling("x_"), "x-");
}

// Each name that is built is parsed again and must return the same bundle and locale. A pair that
// would not survive this gets an empty name: My_App with fr would become My_App_fr.properties,
// which parses as bundle My and locale App_fr.
TEST(BundleFileNameOfTest, IsTheInverseOfParsingWhereANameExists) {
  struct Case {
    const char* bundle;
    // A std::string rather than a C string, because one case has a NUL inside the locale. Built
    // from a plain pointer, that text would end after its first letter.
    std::string locale;
    const char* name;  // "" when no file name gives the two back
  };
  for (const Case& c :
       std::vector<Case>{{"App", "fr_CA", "App_fr_CA.properties"},
                         {"App", "fil-PH", "App_fil-PH.properties"},
                         {"App", "", "App.properties"},
                         {"My-App", "zh-Hant", "My-App_zh-Hant.properties"},
                         {"App", "x_", "App_x_.properties"},
                         {"My_App", "fr", ""},  // the file would be bundle "My"
                         {"", "fr", ""},  // no request names an empty bundle
                         {"App", "a/b", ""},
                         {"A/pp", "fr", ""},
                         {"App", std::string("f\0r", 3), ""}}) {
    const std::string name = ryx::BundleFileNameOf(c.bundle, c.locale);
    EXPECT_EQ(name, c.name) << c.bundle << " " << c.locale;
    if (name.empty()) continue;
    const std::optional<ryx::BundleFileName> back =
        ryx::ParseBundleFileName(name);
    ASSERT_TRUE(back.has_value()) << name;
    EXPECT_EQ(back->bundle, c.bundle);
    EXPECT_EQ(back->locale, c.locale);
  }
}

// Names come in pairs, the shared file before the application's: one pair for the language and,
// when a country is given, a second pair for language and country.
struct DictionaryCase {
  const char* application;
  const char* iso;
  const char* country;
  std::vector<std::string> names;
};

class DictionaryFileNamesTest : public testing::TestWithParam<DictionaryCase> {
};

// Whole vectors are compared, so order and count matter as well as content. A name that cannot be
// formed stays in its place as an empty string, which keeps the shared and application entries at
// fixed positions.
TEST_P(DictionaryFileNamesTest, CommonThenApplicationForLanguageThenCountry) {
  const DictionaryCase& c = GetParam();
  EXPECT_EQ(ryx::DictionaryFileNames(c.application, c.iso, c.country), c.names);
}

// A bad part blanks only the names built from it. "../App" loses the application entry, "C/A"
// loses the country pair, and ".." as the language loses everything. An empty application falls
// back to the shared file, which is then listed twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, DictionaryFileNamesTest,
    testing::Values(
        DictionaryCase{"App",
                       "FR",
                       "CA",
                       {"FR/(Common).lang", "FR/App.lang",
                        "FR-CA/(Common).lang", "FR-CA/App.lang"}},
        DictionaryCase{"App", "FR", "", {"FR/(Common).lang", "FR/App.lang"}},
        DictionaryCase{"", "EN", "", {"EN/(Common).lang", "EN/(Common).lang"}},
        // Parts that would lead out of the base name no file.
        DictionaryCase{"../App", "FR", "", {"FR/(Common).lang", ""}},
        DictionaryCase{"App", "..", "", {"", ""}},
        DictionaryCase{
            "App", "FR", "C/A", {"FR/(Common).lang", "FR/App.lang", "", ""}},
        DictionaryCase{"A\\pp", ".", "", {"", ""}},
        // An empty language names no file, not files of the base itself.
        DictionaryCase{"App", "", "", {"", ""}},
        DictionaryCase{"App", "", "CA", {"", "", "", ""}}));

// The second case is a two-byte letter, C3 A9, which becomes C3 89, so folding only ASCII letters
// would not be enough here.
TEST(DictionaryUpperCaseTest, UpperCasesUtf8AndTakesNull) {
  EXPECT_EQ(ryx::DictionaryUpperCase("fr"), "FR");
  EXPECT_EQ(ryx::DictionaryUpperCase("\xC3\xA9s"), "\xC3\x89S");
  EXPECT_EQ(ryx::DictionaryUpperCase(nullptr), "");
}

// The directory of a request, its inverse, and the locale string that reads
// a directory through CRyXlate::GetBundle.
TEST(DictionaryDirectoryTest,
     ParsedAtTheFirstDashAndNamedByALocaleThatReadsIt) {
  struct Case {
    const char* name;
    bool parsed;
    const char* iso;
    const char* country;
    const char* locale;  // "" when no locale string reads the directory
  };
  for (const Case& c : std::vector<Case>{
           {"FR", true, "FR", "", "fr"},
           {"FR-CA", true, "FR", "CA", "fr-CA"},
           {"SR-RS", true, "SR", "RS", "sr-RS"},
           {"ZH-TW", true, "ZH", "TW", "zh-TW"},
           // Read only through GetLanguage with that country.
           {"FR-CAN", true, "FR", "CAN", ""},
           {"ZH-HANT-TW", true, "ZH", "HANT-TW", ""},
           // Names no translator reads: it upper-cases what it is asked.
           {"fr", false, "", "", ""},
           {"Fr-CA", false, "", "", ""},
           {"-CA", false, "", "", ""},
           {"..", false, "", "", ""},
           {"", false, "", "", ""}}) {
    // The cut is at the first dash, so ZH-HANT-TW gives ZH and HANT-TW. Joining the two parts
    // again must reproduce the directory name exactly.
    const auto parsed = ryx::ParseDictionaryDirectory(c.name);
    ASSERT_EQ(parsed.has_value(), c.parsed) << c.name;
    if (parsed) {
      EXPECT_EQ(parsed->iso, c.iso) << c.name;
      EXPECT_EQ(parsed->country, c.country) << c.name;
      EXPECT_EQ(ryx::DictionaryDirectory(parsed->iso, parsed->country), c.name);
    }
    // Checked for names that fail to parse as well, which must give an empty locale. FR-CAN shows
    // that a name can parse and still have no locale string.
    EXPECT_EQ(ryx::DictionaryDirectoryLocale(c.name), c.locale) << c.name;
  }
  // Both parts are upper-cased. A null country leaves the language alone, but a null language
  // gives an empty result even when a country is present.
  EXPECT_EQ(ryx::RequestDirectory("fr", "ca"), "FR-CA");
  EXPECT_EQ(ryx::RequestDirectory("zh", nullptr), "ZH");
  EXPECT_EQ(ryx::RequestDirectory(nullptr, "CA"), "");
}

// An empty application and no value differ: the first is the shared file, the second is not a
// dictionary file at all. The suffix is case-sensitive here, unlike the suffix of bundle files, so
// App.LANG is refused.
TEST(DictionaryFileNameTest, ApplicationOfAFileAndTheSharedFile) {
  const std::map<std::string, std::optional<std::string>> cases = {
      {"App.lang", "App"},           {"(Common).lang", ""},
      {"(common).lang", "(common)"},  // the library opens "(Common)" only
      {"App.LANG", std::nullopt},    {".lang", std::nullopt},
      {"App.lang.bak", std::nullopt}};
  for (const auto& [name, application] : cases) {
    EXPECT_EQ(ryx::ParseDictionaryFileName(name), application) << name;
    // The way back to a file name is tried only for a named application, since the shared file is
    // represented by an empty one.
    if (application && !application->empty()) {
      EXPECT_EQ(ryx::DictionaryFileName("FR", *application), "FR/" + name);
    }
  }
}

TEST(DictionaryBasePathTest, ResourcesElseTheLanguageSearchElseTheRoot) {
  std::vector<std::string> asked;
  const auto search = [&](const std::string& found) {
    // The result is captured by copy because the parameter is gone once the outer lambda returns.
    // The list of asked names outlives both lambdas, so a reference is enough.
    return [&asked, found](const char* name) {
      asked.emplace_back(name);
      return found;
    };
  };
  EXPECT_EQ(ryx::DictionaryBasePath(true, "/app/resources", search("/x")),
            "/app/resources/");
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(
      ryx::DictionaryBasePath(false, "/app/resources", search("/app/Language")),
      "/app/Language/");
  EXPECT_EQ(ryx::DictionaryBasePath(false, "", search("")), "/");
  // Two entries for three calls: the first call used the resources directory and must not have
  // searched.
  EXPECT_EQ(asked, (std::vector<std::string>{"Language", "Language"}));
}

// A readable form of the candidates: "exe0:/opt/app/bin resources".
std::vector<std::string> Describe(
    const std::vector<ryx::RootCandidate>& candidates) {
  std::vector<std::string> out;
  for (const ryx::RootCandidate& c : candidates) {
    std::string what;
    switch (c.source) {
      case ryx::RootSource::kExecutable:
        what = "exe" + std::to_string(c.level);
        break;
      case ryx::RootSource::kVariable:
        what = c.variable;
        break;
      case ryx::RootSource::kCurrentDirectory:
        what = "cwd";
        break;
    }
    // A null sub is spelled out, because appending a null pointer to a std::string is undefined.
    // It also keeps null distinct from an empty sub in the expected texts.
    out.push_back(what + ":" + c.base + " " + (c.sub ? c.sub : "(null)"));
  }
  return out;
}

struct RootCase {
  const char* executable;
  const char* name;
  std::map<std::string, std::string> environment;
  std::vector<std::string> candidates;
};

class RootCandidatesTest : public testing::TestWithParam<RootCase> {};

TEST_P(RootCandidatesTest,
       ExecutableAncestorsThenVariablesThenCurrentDirectory) {
  const RootCase& c = GetParam();
  // The return type is written out because the two branches differ from a plain deduced type, and
  // null has to mean unset. A variable set to an empty text returns a non-null pointer, so the
  // candidates code sees that case separately.
  const auto read = [&c](const char* variable) -> const char* {
    const auto found = c.environment.find(variable);
    return found == c.environment.end() ? nullptr : found->second.c_str();
  };
  EXPECT_EQ(Describe(ryx::RootCandidates(c.executable, c.name, read)),
            c.candidates);
}

// The expected variable order is not the map's sorted order, so it can only come from
// RootCandidates. In the first case the walk stops at /a/b, its fourth level, and /a is never
// listed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RootCandidatesTest,
    testing::Values(
        // Four levels at most, and no higher.
        RootCase{"/a/b/c/d/e/prog",
                 "resources",
                 {},
                 {"exe0:/a/b/c/d/e resources", "exe1:/a/b/c/d resources",
                  "exe2:/a/b/c resources", "exe3:/a/b resources",
                  "cwd:. resources"}},
        // The walk reaches "" above "/" and stops there.
        RootCase{"/usr/bin/prog",
                 "Language",
                 {},
                 {"exe0:/usr/bin Language", "exe1:/usr Language",
                  "exe2: Language", "cwd:. Language"}},
        // Variables in their order, empty ones skipped, values as read.
        RootCase{"",
                 "resources",
                 {{"QALO_DV_ROOT", "/dv"},
                  {"QALO_XLATE_ROOT", ""},
                  {"OMR_HOME", "/omr/"},
                  {"QALO_HB_ROOT", "hb"}},
                 {"QALO_HB_ROOT:hb resources", "OMR_HOME:/omr/ resources",
                  "QALO_DV_ROOT:/dv resources", "cwd:. resources"}},
        // A relative executable path is not walked; a leading separator of
        // the name is kept for the walk and dropped after it.
        RootCase{"bin/prog",
                 "/resources",
                 {{"OMR_HOME", "/o"}},
                 {"OMR_HOME:/o resources", "cwd:. resources"}},
        RootCase{"/x/prog",
                 "\\res",
                 {},
                 {"exe0:/x \\res", "exe1: \\res", "cwd:. res"}}));

// Only one separator goes before the join adds its own, so "dir//" still shows two. A backslash
// counts as a separator too. An empty name still adds the slash, while a null name adds nothing.
TEST(RootPathTest, DropsOneTrailingSeparator) {
  EXPECT_EQ(ryx::RootPath("/opt/app/", "resources"), "/opt/app/resources");
  EXPECT_EQ(ryx::RootPath("dir//", "x"), "dir//x");
  EXPECT_EQ(ryx::RootPath("C:\\", "x"), "C:/x");
  EXPECT_EQ(ryx::RootPath("/opt", ""), "/opt/");
  EXPECT_EQ(ryx::RootPath("/opt", nullptr), "/opt");
}

}  // namespace
