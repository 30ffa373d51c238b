// SPDX-License-Identifier: Apache-2.0
// CRyXlate::Format with translators built from real ".lang" files in a
// temporary dictionary base.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RyXlate.h"
#include "dictionary/real_xlate.h"
#include "support/temp_tree.h"

namespace {

// Points the dictionary side at a temporary base directory. Each test runs
// in its own process, so the statics are set once before the first lookup.
class FormatWithDictionary : public testing::Test {
 protected:
  void SetUp() override {
    FixDictionaryBase(m_Tree.Root(), m_Tree.Root());
    Write("FR/FmtApp.lang",
          "Name Francais\n\nKey Greeting\nVal Bonjour %0\n"
          "Key Count\nVal {1} sur {0}\n");
    Write("FR-CA/FmtApp.lang", "Name Canadien\n\nKey Greeting\nVal Allo %0\n");
    Write("DE/FmtApp.lang", "Name Deutsch\n\nKey Greeting\nVal Hallo %0\n");
    m_Record.m_AppName = "FmtApp";
    m_Record.m_LocaleName = "fr";
  }

  void TearDown() override {
    if (m_Record.m_Translator != nullptr) m_Record.m_Translator->Release();
  }

  void Write(const std::string& name, const std::string& text) {
    m_Tree.WriteFile(name, text);
  }

  void SetInserts(const std::vector<std::string>& texts) {
    m_Inserts.clear();
    for (const std::string& t : texts) {
      m_Inserts.insert(m_Inserts.end(), t.begin(), t.end());
      m_Inserts.push_back('\0');
    }
    m_Record.m_ArgCount = texts.size();
    m_Record.m_Args = m_Inserts.data();
  }

  ryx::test::TempTree m_Tree;
  std::vector<char> m_Inserts;
  Xlate m_Record;
};

TEST_F(FormatWithDictionary, TranslatesAndFillsInserts) {
  SetInserts({"Marie"});
  EXPECT_STREQ(CRyXlate::Format(&m_Record, "Greeting"), "Bonjour Marie");
  m_Record.m_PrefixKey = true;
  EXPECT_STREQ(CRyXlate::Format(&m_Record, "Greeting"),
               "[Greeting] Bonjour Marie");
  m_Record.m_PrefixKey = false;
  SetInserts({"42"});
  EXPECT_STREQ(CRyXlate::Format(&m_Record, "Missing"), "Missing (42)");
  SetInserts({"5", "3"});
  EXPECT_STREQ(CRyXlate::Format(&m_Record, "Count"), "3 sur 5");
  SetInserts({});
  EXPECT_STREQ(CRyXlate::Format(&m_Record, "Count"), "{1} sur {0}");
}

TEST_F(FormatWithDictionary, LocaleWithCountryPicksTheMoreSpecificFile) {
  m_Record.m_LocaleName = "fr_CA";
  SetInserts({"Marie"});
  EXPECT_STREQ(CRyXlate::Format(&m_Record, "Greeting"), "Allo Marie");
  SetInserts({"5", "3"});
  EXPECT_STREQ(CRyXlate::Format(&m_Record, "Count"), "3 sur 5");
}

TEST_F(FormatWithDictionary, ResolvedRecordDoesNotLookUpAgain) {
  SetInserts({"Marie"});
  EXPECT_STREQ(CRyXlate::Format(&m_Record, "Greeting"), "Bonjour Marie");
  CRyXlate* first = m_Record.m_Translator;
  ASSERT_NE(first, nullptr);
  // A changed file makes the cache rebuild at the next lookup; a resolved
  // record makes none and keeps the text it had.
  Write("FR/FmtApp.lang", "Name Francais\n\nKey Greeting\nVal Salut %0\n");
  ryx::test::SetModificationTime(m_Tree.Path("FR/FmtApp.lang"), 1000);
  EXPECT_STREQ(CRyXlate::Format(&m_Record, "Greeting"), "Bonjour Marie");
  EXPECT_EQ(m_Record.m_Translator, first);

  // Clearing m_Resolved looks up again and gives the old reference back.
  const int64_t firstInc = first->getInc();
  m_Record.m_Resolved = false;
  EXPECT_STREQ(CRyXlate::Format(&m_Record, "Greeting"), "Salut Marie");
  ASSERT_NE(m_Record.m_Translator, nullptr);
  EXPECT_NE(m_Record.m_Translator->getInc(), firstInc);
}

TEST_F(FormatWithDictionary, AdminLocaleIsUsedForTheNextLookup) {
  ASSERT_EQ(setenv("RYI18N_ADMIN_LOCALE", "de", 1), 0);
  SetInserts({"Marie"});
  EXPECT_STREQ(CRyXlate::Format(&m_Record, "Greeting"), "Bonjour Marie");
  m_Record.m_UseAdminLocale = true;
  EXPECT_STREQ(CRyXlate::Format(&m_Record, "Greeting"), "Bonjour Marie");
  m_Record.m_Resolved = false;
  EXPECT_STREQ(CRyXlate::Format(&m_Record, "Greeting"), "Hallo Marie");
  EXPECT_EQ(m_Record.m_LocaleName, "de");
  EXPECT_FALSE(m_Record.m_UseAdminLocale);
}

TEST_F(FormatWithDictionary, UnknownLanguageFallsBackToEnglish) {
  Write("EN/FmtApp.lang", "Name English\n\nKey Greeting\nVal Hello %0\n");
  m_Record.m_LocaleName = "xx";
  SetInserts({"Marie"});
  EXPECT_STREQ(CRyXlate::Format(&m_Record, "Greeting"), "Hello Marie");
}

}  // namespace
