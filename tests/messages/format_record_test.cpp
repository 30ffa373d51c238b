// SPDX-License-Identifier: Apache-2.0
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

std::vector<std::string> Numbers(int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(std::to_string(i));
  return texts;
}

// A record that no lookup serves: the key is its own template.
struct UnservedCase {
  const char* name;
  const char* key;
  std::vector<std::string> inserts;
  std::size_t argCount;  // may claim more than the buffer holds
  bool prefixKey;
  const char* expected;
};

class UnservedRecordTest : public testing::TestWithParam<UnservedCase> {};

TEST_P(UnservedRecordTest, FormatsTheKeyAsItsOwnTemplate) {
  const UnservedCase& c = GetParam();
  Inserts inserts(c.inserts);
  Xlate record = Unserved();
  record.m_ArgCount = c.argCount;
  record.m_Args = inserts.data();
  record.m_PrefixKey = c.prefixKey;
  EXPECT_STREQ(CRyXlate::Format(&record, c.key), c.expected);
  EXPECT_EQ(record.m_Result, c.expected);
  EXPECT_TRUE(record.m_Resolved);
  EXPECT_EQ(record.m_Translator, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnservedRecordTest,
    testing::Values(
        UnservedCase{
            "InsertsListed", "Missing", {"42"}, 1, false, "Missing (42)"},
        UnservedCase{"PrefixedKey",
                     "Missing %0",
                     {"42"},
                     1,
                     true,
                     "[Missing %0] Missing 42"},
        UnservedCase{
            "NoInserts", "Left %0", {"42"}, 0, true, "[Left %0] Left %0"},
        // A null key gives only the inserts; with the prefix it is written as
        // an empty key.
        UnservedCase{"NullKey", nullptr, {}, 0, false, ""},
        UnservedCase{
            "NullKeyListsInserts", nullptr, {"a", "b"}, 2, false, "(a, b)"},
        UnservedCase{
            "NullKeyPrefixed", nullptr, {"a", "b"}, 2, true, "[] (a, b)"},
        // The buffer holds 16 strings only: a larger count must not read
        // past it, and at most sixteen inserts are used.
        UnservedCase{"SixteenthInsert", "k %15", Numbers(16), 1000, false,
                     "k 15"},
        UnservedCase{
            "SixteenListed", "k", Numbers(16), 1000, false,
            "k (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)"},
        UnservedCase{"NoSeventeenth", "{16} {15}", Numbers(16), 1000, false,
                     "{16} 15"}),
    [](const testing::TestParamInfo<UnservedCase>& p) { return p.param.name; });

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

// The administrator's locale replaces the record's locale when the record
// is resolved, and only then.
struct AdminLocaleCase {
  const char* name;
  const char* adminLocale;  // the environment variable; null: unset
  bool resolved;
  const char* locale;  // the record's locale afterwards
  bool flagAfter;      // m_UseAdminLocale afterwards
};

class AdminLocaleTest : public testing::TestWithParam<AdminLocaleCase> {};

TEST_P(AdminLocaleTest, IsReadWhenTheRecordIsResolved) {
  const AdminLocaleCase& c = GetParam();
  // No file either: the variable alone decides.
  ASSERT_EQ(setenv("RYI18N_ADMIN_LOCALE_FILE", "/nonexistent/admin-locale", 1),
            0);
  if (c.adminLocale != nullptr) {
    ASSERT_EQ(setenv("RYI18N_ADMIN_LOCALE", c.adminLocale, 1), 0);
  } else {
    ASSERT_EQ(unsetenv("RYI18N_ADMIN_LOCALE"), 0);
  }
  Xlate record = Unserved();
  record.m_Resolved = c.resolved;
  record.m_UseAdminLocale = true;
  CRyXlate::Format(&record, "k");
  EXPECT_EQ(record.m_LocaleName, c.locale);
  EXPECT_EQ(record.m_UseAdminLocale, c.flagAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdminLocaleTest,
    testing::Values(AdminLocaleCase{"ReplacesLocaleBeforeLookup", "de-DE",
                                    false, "de-DE", false},
                    AdminLocaleCase{"FlagClearedWhenPlatformHasNone", nullptr,
                                    false, "fr-CA", false},
                    AdminLocaleCase{"NotReadWhileResolved", "de-DE", true,
                                    "fr-CA", true}),
    [](const testing::TestParamInfo<AdminLocaleCase>& p) {
      return p.param.name;
    });

}  // namespace
