// SPDX-License-Identifier: Apache-2.0
// Which entries a bundle gets from its files in scan order: the first file of
// a locale (ASCII case ignored) keeps it, an alias only where nothing holds
// its locale, and a default from English only where no default file is.
#include "rules/bundle_registration.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "rules/ascii_case.h"

namespace {

// One registration in a Bundle: a file's own locale, or an alias that shares the index of the file
// it leads to and has isFile false. Equality compares the locale byte for byte, so the expected
// lists also pin the spelling that was kept, although Has ignores case.
struct Entry {
  std::string locale;
  int file;  // the index of the file it refers to
  bool isFile;
  bool operator==(const Entry& other) const {
    return locale == other.locale && file == other.file &&
           isFile == other.isFile;
  }
};

// Lets a failed comparison of entry lists print readable entries; it stands in Entry's own
// namespace so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << "{" << e.locale << ", " << e.file << ", " << e.isFile << "}";
}

// A bundle's entries, registered as a catalogue does.
struct Bundle {
  // In order of registration. The test compares the whole vector, so a file's entry has to come
  // before its alias.
  std::vector<Entry> entries;

  bool Has(std::string_view locale) const {
    for (const Entry& e : entries) {
      if (ryx::AsciiEquals(e.locale, locale)) return true;
    }
    return false;
  }
  // Through the question and the addition apart, or (`addIfFree`) through
  // one call that adds unless taken, as the library's catalogue does.
  void Register(std::string_view locale, int file, bool addIfFree) {
    const auto add = [&](std::string_view l, bool isFile) {
      entries.push_back({std::string(l), file, isFile});
    };
    if (addIfFree) {
      ryx::RegisterBundleFileBy(locale, [&](std::string_view l, bool isFile) {
        if (Has(l)) return false;
        add(l, isFile);
        return true;
      });
    } else {
      ryx::RegisterBundleFile(
          locale, [this](std::string_view l) { return Has(l); }, add);
    }
  }
};

struct RegistrationCase {
  const char* name;
  std::vector<std::string> fileLocales;  // in scan order
  std::vector<Entry> entries;
  bool takesEnglishDefault;
};

class BundleRegistrationTest : public testing::TestWithParam<RegistrationCase> {
};

TEST_P(BundleRegistrationTest, FirstFileOfALocaleKeepsItAliasesOnlyWhereFree) {
  const RegistrationCase& c = GetParam();
  for (const bool addIfFree : {false, true}) {
    Bundle bundle;
    for (std::size_t i = 0; i < c.fileLocales.size(); ++i) {
      bundle.Register(c.fileLocales[i], static_cast<int>(i), addIfFree);
    }
    EXPECT_EQ(bundle.entries, c.entries) << "addIfFree " << addIfFree;
    EXPECT_EQ(ryx::TakesEnglishDefault(
                  [&bundle](std::string_view l) { return bundle.Has(l); }),
              c.takesEnglishDefault);
  }
}

// In LongerAliases, file 0 adds "zh_Hant_TW" and the alias "zh-Hant-TW". "zh-Hant_TW" equals
// neither, so file 1 adds it as a file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BundleRegistrationTest,
    testing::Values(RegistrationCase{"FileAndItsAlias",
                                     {"fr_CA"},
                                     {{"fr_CA", 0, true}, {"fr-CA", 0, false}},
                                     false},
                    RegistrationCase{"AFileOfTheAliasLocaleComesFirst",
                                     {"fr-CA", "fr_CA"},
                                     {{"fr-CA", 0, true}, {"fr_CA", 1, true}},
                                     false},
                    RegistrationCase{"ALaterFileOfATakenLocaleAddsNothing",
                                     {"fr_CA", "FR-ca", "Fr_Ca"},
                                     {{"fr_CA", 0, true}, {"fr-CA", 0, false}},
                                     false},
                    RegistrationCase{"LongerAliases",
                                     {"zh_Hant_TW", "zh-Hant_TW"},
                                     {{"zh_Hant_TW", 0, true},
                                      {"zh-Hant-TW", 0, false},
                                      {"zh-Hant_TW", 1, true}},
                                     false},
                    RegistrationCase{"TheDefaultFileHasNoAlias",
                                     {""},
                                     {{"", 0, true}},
                                     false},
                    RegistrationCase{"EnglishServesAsDefault",
                                     {"EN", "de"},
                                     {{"EN", 0, true}, {"de", 1, true}},
                                     true},
                    RegistrationCase{"ADefaultFileWinsOverEnglish",
                                     {"en", ""},
                                     {{"en", 0, true}, {"", 1, true}},
                                     false},
                    RegistrationCase{"NoEnglishNoDefault",
                                     {"en_GB"},
                                     {{"en_GB", 0, true}, {"en-GB", 0, false}},
                                     false}),
    [](const testing::TestParamInfo<RegistrationCase>& p) {
      // Becomes part of the test's name, so each case needs a unique name of letters, digits or
      // underscores.
      return p.param.name;
    });

// The own locale of a new file that a request reads exactly: registering
// that file, after the bundle's files, gives the request an entry of it.
TEST(BundleFileLocaleForTest, ANewFileTheRequestReads) {
  struct Case {
    const char* request;
    std::vector<std::string> files;  // the bundle's files, in scan order
    std::optional<std::string> own;
  };
  for (const Case& c : std::vector<Case>{
           {"fr-BE", {}, "fr_BE"},  // as the tree's files are named
           {"zh-Hant-TW", {}, "zh_Hant_TW"},
           {"fil-PH", {}, "fil-PH"},  // "fil_PH" would get no alias
           {"fil-PH", {"fil_PH"}, "fil-PH"},
           {"fr-CA", {"fr-CA_x", "fr_CA"}, std::nullopt},  // fr_CA's alias
           {"fr-CA", {"fr-ca"}, std::nullopt},
           {"fr-CA_x", {}, "fr-CA_x"},  // no file has it as its alias
           {"fr_CA", {"fr-CA"}, "fr_CA"},
           {"x_", {}, "x_"},
           {"", {"fr"}, ""},  // the default file
           {"", {""}, std::nullopt}}) {
    Bundle bundle;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      bundle.Register(c.files[i], static_cast<int>(i), false);
    }
    const std::optional<std::string> own = ryx::BundleFileLocaleFor(
        c.request, [&bundle](std::string_view l) { return bundle.Has(l); });
    EXPECT_EQ(own, c.own) << c.request;
    if (!own) continue;
    const int added = static_cast<int>(c.files.size());
    bundle.Register(*own, added, false);
    bool reached = false;
    for (const Entry& e : bundle.entries) {
      reached = reached || (e.file == added && e.locale == c.request);
    }
    EXPECT_TRUE(reached) << c.request << " from " << *own;
  }
}

}  // namespace
