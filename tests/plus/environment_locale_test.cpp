// SPDX-License-Identifier: Apache-2.0
// The user's locale from the environment, read by a real process started
// with exactly the variables of each case.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/temp_tree.h"

namespace {

using Environment = std::map<std::string, std::string>;

// One row of the table, pairing the variables the child gets with the locale it must print.
struct EnvironmentCase {
  // Added to each failure message, since one test loops over the whole table and the label tells
  // which row failed.
  const char* what;
  Environment env;
  const char* locale;
};

// The rows pin an order: the first non-empty of LC_ALL, LC_MESSAGES and LANG gives the locale, and
// LANGUAGE counts only when that locale is set and is not C or POSIX. For example, LANG=de_DE with
// LANGUAGE="::fr" gives "fr", but LANG=C with LANGUAGE=fr_FR gives "en".
const EnvironmentCase kCases[] = {
    {"nothing set", {}, "en"},
    {"LANG alone", {{"LANG", "fr_CA.UTF-8@euro"}}, "fr-CA"},
    {"codeset only", {{"LANG", "de.ISO-8859-1"}}, "de"},
    {"letter case put right", {{"LANG", "PT_br"}}, "pt-BR"},
    {"three-digit region", {{"LANG", "es_419.UTF-8"}}, "es-419"},
    // The catalogue registers "-" only after a two-letter language: a file
    // App_fil_PH serves "fil_PH" and not "fil-PH".
    {"three-letter language keeps \"_\"", {{"LANG", "fil_PH.UTF-8"}}, "fil_PH"},
    {"three-letter language asked with \"-\"", {{"LANG", "FIL-ph"}}, "fil_PH"},
    {"three-letter language alone", {{"LANG", "haw"}}, "haw"},
    {"C", {{"LANG", "C"}}, "en"},
    {"POSIX", {{"LC_ALL", "POSIX"}}, "en"},
    {"C with a codeset", {{"LANG", "C.UTF-8"}}, "en"},
    {"LC_MESSAGES over LANG",
     {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "it_IT.UTF-8"}},
     "it-IT"},
    {"LC_ALL over LC_MESSAGES",
     {{"LC_ALL", "nl_BE"}, {"LC_MESSAGES", "it_IT"}, {"LANG", "de_DE"}},
     "nl-BE"},
    {"empty LC_ALL skipped", {{"LC_ALL", ""}, {"LANG", "sv_SE"}}, "sv-SE"},
    {"LANGUAGE over the locale, first entry",
     {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "pt_BR:pt:en"}},
     "pt-BR"},
    {"LANGUAGE's empty entries skipped",
     {{"LANG", "de_DE"}, {"LANGUAGE", "::fr"}},
     "fr"},
    {"LANGUAGE ignored in the C locale",
     {{"LANG", "C"}, {"LANGUAGE", "fr_FR"}},
     "en"},
    {"LANGUAGE ignored with no locale set", {{"LANGUAGE", "fr_FR"}}, "en"},
    {"LC_ALL=C beats LANG and LANGUAGE",
     {{"LC_ALL", "C"}, {"LANG", "fr_FR"}, {"LANGUAGE", "fr"}},
     "en"},
    {"unusable LANGUAGE entry leaves the locale",
     {{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "../../etc"}},
     "ja-JP"},
    {"unusable locale", {{"LANG", "fr_Canada"}}, "en"},
    {"a path is no locale", {{"LC_ALL", "/tmp/x"}}, "en"},
};

TEST(EnvironmentLocaleTest, GettextOrderAndConversion) {
  for (const EnvironmentCase& c : kCases) {
    // The probe's "locale" command returns before it builds a translator, so this test prepares no
    // resource tree.
    const ryx::test::ChildResult r =
        ryx::test::RunChild({RYX_PLUS_PROBE_PATH, "locale"}, c.env, "/");
    EXPECT_EQ(r.exitCode, 0) << c.what << ": " << r.err;
    // The probe ends its line with a newline, so one is appended here; the match is exact and
    // extra output fails the row.
    EXPECT_EQ(r.out, std::string(c.locale) + "\n") << c.what;
  }
}

// FromEnvironment builds the chain of that locale: the Canadian bundle and
// its parent answer, as for FallbackTranslator("App", "fr-CA").
TEST(EnvironmentLocaleTest, FallbackTranslatorFromEnvironment) {
  ryx::test::TempTree tree;
  const std::string exe =
      tree.CopyExecutable(RYX_PLUS_PROBE_PATH, "opt/app/bin/probe");
  // "Own" is also in the default bundle with another text, so the answer shows which bundle wins;
  // "Parent" is only in App_fr and can be answered only through the parent locale.
  tree.WriteFile("opt/app/resources/App_fr_CA.properties", "Own=fr_CA own\n");
  tree.WriteFile("opt/app/resources/App_fr.properties", "Parent=fr parent\n");
  tree.WriteFile("opt/app/resources/App.properties", "Own=default\n");
  // "env-explain" takes the keys right after the application name, so LANG alone decides the
  // locale.
  const ryx::test::ChildResult r =
      ryx::test::RunChild({exe, "env-explain", "App", "Own", "Parent"},
                          {{"LANG", "fr_CA.UTF-8@euro"}}, tree.Root());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Describe() names the converted locale: "fr_CA.UTF-8@euro" has lost its codeset and modifier
  // and reads "fr-CA".
  EXPECT_EQ(r.out,
            "Own=fr_CA own <- locale \"fr-CA\": bundle App fr-CA\n"
            "Parent=fr parent <- parent locale \"fr\": bundle App fr\n");
}

}  // namespace
