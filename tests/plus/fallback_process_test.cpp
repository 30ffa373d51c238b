// SPDX-License-Identifier: Apache-2.0
// The fallback chain in a real process beside its resource tree: bundles of
// the locale and its parent, the default bundle, the dictionary files of the
// language and the English dictionary file, each answering only the keys the
// ones before it lack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace {

using ryx::test::ChildResult;
using ryx::test::TempTree;

std::string Lang(
    const char* name,
    const std::vector<std::pair<const char*, const char*>>& entries) {
  std::string text = std::string("Name ") + name + "\n\n";
  for (const auto& [key, value] : entries) {
    text += std::string("Key ") + key + "\nValue " + value + "\n";
  }
  return text;
}

class FallbackProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    m_Exe = m_Tree.CopyExecutable(RYX_PLUS_PROBE_PATH, "opt/app/bin/probe");
    Write("App_fr_CA.properties", "Own=fr_CA own\nShared=fr_CA shared\n");
    Write("App_fr.properties", "OnlyParent=fr parent\nShared=fr shared\n");
    Write("App.properties",
          "OnlyDefault=the default\nShared=default shared\n"
          "files[other]=default files\n");
    Write("FR/App.lang", Lang("French", {{"OnlyFrDict", "French dictionary"},
                                         {"Shared", "French dictionary shared"},
                                         {"files[few]", "dictionary few"}}));
    Write("FR-CA/App.lang",
          Lang("French", {{"OnlyCaDict", "Canadian dictionary"}}));
    Write("EN/App.lang", Lang("English", {{"OnlyEnglish", "English dictionary"},
                                          {"Shared", "English shared"}}));
    // An application with dictionary files only.
    Write("PL/Other.lang",
          Lang("Polish", {{"files[few]", "pliki"}, {"files[many]", "plików"}}));
    Write("EN/Other.lang", Lang("English", {{"files[one]", "file"},
                                            {"files[other]", "files"},
                                            {"Greeting", "Hello"}}));
  }

  void Write(const std::string& name, const std::string& content) {
    m_Tree.WriteFile("opt/app/resources/" + name, content);
  }

  std::string Run(const std::vector<std::string>& command) {
    const ChildResult r = ryx::test::RunInTree(m_Tree, m_Exe, command);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  }

  TempTree m_Tree;
  std::string m_Exe;
};

TEST_F(FallbackProcessTest, EachKeyFromTheFirstTranslatorThatHasIt) {
  EXPECT_EQ(
      Run({"explain", "App", "fr-CA", "Own", "OnlyParent", "OnlyDefault",
           "OnlyFrDict", "OnlyCaDict", "OnlyEnglish", "Shared", "Missing"}),
      "Own=fr_CA own <- locale \"fr-CA\": bundle App fr-CA\n"
      "OnlyParent=fr parent <- parent locale \"fr\": bundle App fr\n"
      "OnlyDefault=the default <- default bundle: bundle App (no locale)\n"
      "OnlyFrDict=French dictionary <- language dictionary \"fr-CA\": "
      "dictionary App FR-CA\n"
      "OnlyCaDict=Canadian dictionary <- language dictionary \"fr-CA\": "
      "dictionary App FR-CA\n"
      "OnlyEnglish=English dictionary <- English \"en\": dictionary App EN\n"
      "Shared=fr_CA shared <- locale \"fr-CA\": bundle App fr-CA\n"
      "Missing=(null) <- not found\n");
}

TEST_F(FallbackProcessTest, ChainInOrderWithoutDuplicates) {
  EXPECT_EQ(Run({"chain", "App", "fr_CA"}),
            "locale \"fr_CA\": bundle App fr-CA\n"
            "parent locale \"fr\": bundle App fr\n"
            "default bundle: bundle App (no locale)\n"
            "language dictionary \"fr_CA\": dictionary App FR-CA\n"
            "English \"en\": dictionary App EN\n");
  // A locale without a bundle of its own reaches the default bundle first;
  // a language without dictionary files falls back to English once.
  EXPECT_EQ(Run({"chain", "App", "de-AT"}),
            "default bundle: bundle App (no locale)\n"
            "language dictionary \"de-AT\": dictionary App EN\n");
  EXPECT_EQ(Run({"chain", "Other", "pl"}),
            "language dictionary \"pl\": dictionary Other PL\n"
            "English \"en\": dictionary Other EN\n");
  EXPECT_EQ(Run({"chain", "", "fr"}), "");
}

TEST_F(FallbackProcessTest, PluralFormsAlongTheChain) {
  // Dictionary translators spell the language "PL"; its rules still apply.
  // A form the Polish file lacks ([one]) comes from English, whose text it is.
  EXPECT_EQ(
      Run({"plural", "Other", "pl", "files", "3", "5", "1"}),
      "files#3=pliki <- language dictionary \"pl\": dictionary Other PL\n"
      "files#5=plików <- language dictionary \"pl\": dictionary Other PL\n"
      "files#1=file <- English \"en\": dictionary Other EN\n");
  // The default bundle's [other] answers before the dictionary's [few].
  EXPECT_EQ(
      Run({"plural", "App", "fr-CA", "files", "3"}),
      "files#3=default files <- default bundle: bundle App (no locale)\n");
  EXPECT_EQ(Run({"format", "Other", "pl", "Greeting", "Ewa"}), "Hello (Ewa)\n");
}

}  // namespace
