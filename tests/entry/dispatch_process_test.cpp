// SPDX-License-Identifier: Apache-2.0
// The public entry points in a real process: bundles first, then dictionary
// files, with the locale strings and defaults that each entry point builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace {

using ryx::test::ChildResult;
using ryx::test::TempTree;

// A host beside its resources: bundles for App, dictionary files for Other
// (and for App, which the bundles hide).
class DispatchTest : public testing::Test {
 protected:
  void SetUp() override {
    m_Exe = m_Tree.CopyExecutable(ryx::test::ProbePath(), "opt/app/bin/probe");
    m_Tree.WriteFile("opt/app/resources/App_fr.properties",
                     "Greeting=Bonjour (bundle)\n");
    m_Tree.WriteFile("opt/app/resources/App_en.properties",
                     "Greeting=Hello (bundle)\n");
    m_Tree.WriteFile(
        "opt/app/resources/FR/App.lang",
        "Name French\n\nKey Greeting\nValue Bonjour (dictionary)\n");
    m_Tree.WriteFile("opt/app/resources/FR/Other.lang",
                     "Name French\n\nKey Greeting\nValue Salut\n");
    m_Tree.WriteFile("opt/app/resources/FR-CA/Other.lang",
                     "Name French\n\nKey Greeting\nValue Allo\n");
    m_Tree.WriteFile("opt/app/resources/EN/Other.lang",
                     "Name English\n\nKey Greeting\nValue Hi\n");
    m_Tree.WriteFile("opt/app/resources/FR-ca/Other.lang",
                     "Name French\n\nKey Greeting\nValue wrong case\n");
  }

  std::string Run(const std::vector<std::string>& command) {
    const ChildResult r = ryx::test::RunInTree(m_Tree, m_Exe, command);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  }

  TempTree m_Tree;
  std::string m_Exe;
};

struct DispatchCase {
  std::vector<std::string> command;
  const char* expected;
};

TEST_F(DispatchTest, BundlesFirstThenDictionaryFiles) {
  const DispatchCase cases[] = {
      // fr-CA falls back to the fr bundle, which describes its own file.
      {{"lang", "App", "fr", "CA", "Greeting"},
       "translator app=App iso=fr country= inc=0\nGreeting=Bonjour (bundle)\n"},
      // A null or empty language means "en".
      {{"lang", "App", "-", "-", "Greeting"},
       "translator app=App iso=en country= inc=0\nGreeting=Hello (bundle)\n"},
      {{"lang", "App", "", "", "Greeting"},
       "translator app=App iso=en country= inc=0\nGreeting=Hello (bundle)\n"},
      {{"bundle", "App", "fr_BE", "Greeting"},
       "translator app=App iso=fr country= inc=0\nGreeting=Bonjour (bundle)\n"},
      // No bundle for Other: the dictionary files, with the country
      // upper-cased.
      {{"lang", "Other", "fr", "ca", "Greeting"},
       "translator app=Other iso=FR country=CA inc=1\nGreeting=Allo\n"},
      {{"lang", "Other", "fr", "", "Greeting"},
       "translator app=Other iso=FR country= inc=1\nGreeting=Salut\n"},
      // GetBundle splits the locale for the dictionary lookup.
      {{"bundle", "Other", "fr_CA", "Greeting"},
       "translator app=Other iso=FR country=CA inc=1\nGreeting=Allo\n"},
      {{"bundle", "Other", "fr-Latn-CA", "Greeting"},
       "translator app=Other iso=FR country=CA inc=1\nGreeting=Allo\n"},
      {{"bundle", "Other", "fr", "Greeting"},
       "translator app=Other iso=FR country= inc=1\nGreeting=Salut\n"},
      {{"bundle", "Other", "", "Greeting"},
       "translator app=Other iso=EN country= inc=1\nGreeting=Hi\n"},
      // A language without any file falls back to English.
      {{"lang", "Other", "de", "-", "Greeting"},
       "translator app=Other iso=EN country= inc=2\nGreeting=Hi\n"},
      // Bundle names are case-sensitive, and so are dictionary file names:
      // "app" finds neither and ends with an empty English translator.
      {{"lang", "app", "fr", "-", "Greeting"},
       "translator app=app iso=EN country= inc=2\nGreeting=(null)\n"},
      {{"lang", "", "fr", "-"}, "translator=(null)\n"},
      {{"bundle", "", "fr"}, "translator=(null)\n"},
  };
  for (const DispatchCase& c : cases) {
    std::string shown;
    for (const std::string& part : c.command) shown += "'" + part + "' ";
    EXPECT_EQ(Run(c.command), c.expected) << shown;
  }
}

TEST_F(DispatchTest, OneProcessSharesTranslatorsAcrossEntryPoints) {
  // The second and third lookups are served from the caches: the same
  // dictionary translator (same serial number) and the same bundle.
  EXPECT_EQ(
      Run({"lang", "Other", "fr", "-", "Greeting", "--", "bundle", "Other",
           "fr", "Greeting", "--", "dict", "Other", "fr", "-", "Greeting"}),
      "translator app=Other iso=FR country= inc=1\nGreeting=Salut\n"
      "translator app=Other iso=FR country= inc=1\nGreeting=Salut\n"
      "translator app=Other iso=FR country= inc=1\nGreeting=Salut\n");
  // FreeCache drops the dictionary translators but not the bundles.
  EXPECT_EQ(Run({"lang", "Other", "fr", "-", "--", "freecache", "--", "lang",
                 "Other", "fr", "-"}),
            "translator app=Other iso=FR country= inc=1\n"
            "translator app=Other iso=FR country= inc=2\n");
}

}  // namespace
