#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "RyXlate.h"

namespace {

// A translator held by a record in place of a looked-up one; it counts the
// references given back to it.
class FakeTranslator : public CRyXlate {
 public:
  // Knows one key.
  FakeTranslator(const char* key, const char* text) { m_Texts[key] = text; }

  int releases = 0;
  int translations = 0;

  void Release() override { ++releases; }
  void AddRef() override {}
  const char* getApplication() const override { return "MyApp"; }
  const char* getISO() const override { return "fr"; }
  const char* getCountry() const override { return "CA"; }
  const char* getLongName() const override { return nullptr; }
  const char* getCharSet() const override { return nullptr; }
  int64_t getInc() const override { return 0; }
  const char* getImageDir() const override { return nullptr; }
  const char* getDirection() const override { return nullptr; }
  const char* getPromptSuffix() override { return nullptr; }
  bool getDirectory(char* b, size_t, const char*) override {
    *b = 0;
    return false;
  }
  bool Translate(char* b, size_t, const char*, const char*) override {
    *b = 0;
    return false;
  }
  bool ButtonTranslate(char* b, size_t, const char*) override {
    *b = 0;
    return false;
  }
  bool PromptTranslate(char* b, size_t, const char*, const char*) override {
    *b = 0;
    return false;
  }
  const char* getDirectory(const char*) override { return nullptr; }
  const char* Translate(const char* key) override {
    ++translations;
    auto it = m_Texts.find(key);
    return it == m_Texts.end() ? nullptr : it->second.c_str();
  }
  const char* ButtonTranslate(const char*) override { return nullptr; }

 private:
  std::map<std::string, std::string> m_Texts;
};

// The inserts of a record: strings stored one after another, each with its
// NUL, in a buffer of exactly that size.
class Inserts {
 public:
  explicit Inserts(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
      m_Bytes.insert(m_Bytes.end(), t.begin(), t.end());
      m_Bytes.push_back('\0');
    }
  }
  char* data() { return m_Bytes.empty() ? nullptr : m_Bytes.data(); }

 private:
  std::vector<char> m_Bytes;
};

// A record for an application that no lookup serves.
Xlate Unserved() {
  Xlate record;
  record.m_AppName = "";
  record.m_LocaleName = "fr-CA";
  return record;
}

TEST(FormatRecord, UnservedKeyIsItsOwnTemplate) {
  Xlate record = Unserved();
  Inserts inserts({"42"});
  record.m_ArgCount = 1;
  record.m_Args = inserts.data();
  EXPECT_STREQ(CRyXlate::Format(&record, "Missing"), "Missing (42)");
  EXPECT_TRUE(record.m_Resolved);
  EXPECT_EQ(record.m_Translator, nullptr);
  EXPECT_EQ(record.m_Result, "Missing (42)");

  record.m_PrefixKey = true;
  EXPECT_STREQ(CRyXlate::Format(&record, "Missing %0"),
               "[Missing %0] Missing 42");
  record.m_ArgCount = 0;
  EXPECT_STREQ(CRyXlate::Format(&record, "Left %0"), "[Left %0] Left %0");
}

TEST(FormatRecord, NullKeyGivesOnlyTheInserts) {
  Xlate record = Unserved();
  EXPECT_STREQ(CRyXlate::Format(&record, nullptr), "");
  Inserts inserts({"a", "b"});
  record.m_ArgCount = 2;
  record.m_Args = inserts.data();
  EXPECT_STREQ(CRyXlate::Format(&record, nullptr), "(a, b)");
  // With the prefix, a null key is written as an empty one.
  record.m_PrefixKey = true;
  EXPECT_STREQ(CRyXlate::Format(&record, nullptr), "[] (a, b)");
}

TEST(FormatRecord, UsesAtMostSixteenInserts) {
  std::vector<std::string> texts;
  for (int i = 0; i < 16; ++i) texts.push_back(std::to_string(i));
  // The buffer holds 16 strings only: a larger count must not read past it.
  Inserts inserts(texts);
  Xlate record = Unserved();
  record.m_ArgCount = 1000;
  record.m_Args = inserts.data();
  EXPECT_STREQ(CRyXlate::Format(&record, "k %15"), "k 15");
  EXPECT_STREQ(CRyXlate::Format(&record, "k"),
               "k (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)");
  EXPECT_STREQ(CRyXlate::Format(&record, "{16} {15}"), "{16} 15");
}

TEST(FormatRecord, ResolvedRecordKeepsItsTranslator) {
  FakeTranslator fake("Greeting", "Bonjour %0");
  Xlate record = Unserved();
  record.m_Translator = &fake;
  record.m_Resolved = true;
  Inserts inserts({"Marie"});
  record.m_ArgCount = 1;
  record.m_Args = inserts.data();
  EXPECT_STREQ(CRyXlate::Format(&record, "Greeting"), "Bonjour Marie");
  record.m_PrefixKey = true;
  EXPECT_STREQ(CRyXlate::Format(&record, "Greeting"),
               "[Greeting] Bonjour Marie");
  EXPECT_STREQ(CRyXlate::Format(&record, "Missing"),
               "[Missing] Missing (Marie)");
  // A null key is not looked up.
  EXPECT_STREQ(CRyXlate::Format(&record, nullptr), "[] (Marie)");
  EXPECT_EQ(fake.translations, 3);
  EXPECT_EQ(record.m_Translator, &fake);
  EXPECT_EQ(fake.releases, 0);
}

TEST(FormatRecord, ClearingResolvedLooksUpAgainAndReleasesOnce) {
  FakeTranslator fake("Greeting", "Bonjour");
  Xlate record = Unserved();
  record.m_Translator = &fake;
  record.m_Resolved = true;
  EXPECT_STREQ(CRyXlate::Format(&record, "Greeting"), "Bonjour");
  record.m_Resolved = false;
  EXPECT_STREQ(CRyXlate::Format(&record, "Greeting"), "Greeting");
  EXPECT_EQ(fake.releases, 1);
  EXPECT_EQ(record.m_Translator, nullptr);
  EXPECT_TRUE(record.m_Resolved);
  EXPECT_STREQ(CRyXlate::Format(&record, "Greeting"), "Greeting");
  EXPECT_EQ(fake.releases, 1);
}

TEST(FormatRecord, AdminLocaleReplacesLocaleBeforeLookup) {
  ASSERT_EQ(setenv("RYI18N_ADMIN_LOCALE", "de-DE", 1), 0);
  Xlate record = Unserved();
  record.m_UseAdminLocale = true;
  CRyXlate::Format(&record, "k");
  EXPECT_EQ(record.m_LocaleName, "de-DE");
  EXPECT_FALSE(record.m_UseAdminLocale);
}

TEST(FormatRecord, AdminLocaleFlagClearedWhenPlatformHasNone) {
  ASSERT_EQ(unsetenv("RYI18N_ADMIN_LOCALE"), 0);
  ASSERT_EQ(setenv("RYI18N_ADMIN_LOCALE_FILE", "/nonexistent/admin-locale", 1),
            0);
  Xlate record = Unserved();
  record.m_UseAdminLocale = true;
  CRyXlate::Format(&record, "k");
  EXPECT_EQ(record.m_LocaleName, "fr-CA");
  EXPECT_FALSE(record.m_UseAdminLocale);
}

TEST(FormatRecord, AdminLocaleReadOnlyWhenResolving) {
  ASSERT_EQ(setenv("RYI18N_ADMIN_LOCALE", "de-DE", 1), 0);
  Xlate record = Unserved();
  record.m_Resolved = true;
  record.m_UseAdminLocale = true;
  CRyXlate::Format(&record, "k");
  EXPECT_EQ(record.m_LocaleName, "fr-CA");
  EXPECT_TRUE(record.m_UseAdminLocale);
}

}  // namespace
