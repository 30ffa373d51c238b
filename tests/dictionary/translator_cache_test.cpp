// SPDX-License-Identifier: Apache-2.0
// The table of dictionary translators: sharing, reference counts, the
// English fall-back, rebuilding a changed translator and FreeCache.
#include "dictionary/translator_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "dictionary/real_xlate.h"
#include "dictionary_fixture.h"

namespace {

using ryx::test::DictionaryTest;
using ryx::test::SetModificationTime;

constexpr long kTime = 1000000000;

class CacheTest : public DictionaryTest {
 protected:
  // The cache's answer, with the reference it hands out.
  static ryx::Ref<CRealRyXlate> Get(const char* application,
                                    const char* language,
                                    const char* country = nullptr) {
    return ryx::Ref<CRealRyXlate>::Adopt(static_cast<CRealRyXlate*>(
        CRyXlate_GetLanguage(application, language, country)));
  }
  // The cache keys, sorted.
  static std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    {
      CpaLockGuard guard(CRealRyXlate::c_TableLock);
      for (const auto& entry : CRealRyXlateCache::c_Table().m_Table) {
        keys.push_back(entry.first);
      }
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  static CRealRyXlate* Entry(const std::string& key) {
    CpaLockGuard guard(CRealRyXlate::c_TableLock);
    auto& table = CRealRyXlateCache::c_Table().m_Table;
    const auto found = table.find(key);
    return found == table.end() ? nullptr : found->second.get();
  }
  std::string WriteFrench(const char* greeting = "Bonjour") {
    const std::string path = WriteLang(
        "FR/MyApp.lang",
        std::string("Name fr\n\nKey Greeting\nValue ") + greeting + "\n");
    SetModificationTime(path, kTime);
    return path;
  }
};

TEST_F(CacheTest, SharesOneTranslatorAndCountsItsReferences) {
  WriteFrench();
  auto first = Get("MyApp", "fr");
  EXPECT_EQ(ReferenceCount(*first), 2);  // the table's and ours
  auto second = Get("myapp", "FR");
  EXPECT_EQ(second, first);
  EXPECT_EQ(ReferenceCount(*first), 3);
  EXPECT_EQ(Keys(), std::vector<std::string>{"MyApp|fr"});  // first spelling
  CRealRyXlate* const shared = first.get();
  first.reset();
  second.reset();
  EXPECT_EQ(ReferenceCount(*shared), 1);  // the table keeps it alive
  EXPECT_STREQ(shared->Translate("Greeting"), "Bonjour");
}

TEST_F(CacheTest, ACountryIsAnEntryOfItsOwn) {
  WriteFrench();
  const auto canada = Get("MyApp", "fr", "CA");
  const auto france = Get("MyApp", "fr", "");
  EXPECT_NE(canada, france);
  EXPECT_STREQ(canada->Translate("Greeting"), "Bonjour");
  EXPECT_STREQ(canada->getCountry(), "CA");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"MyApp|fr", "MyApp|fr|CA"}));
}

TEST_F(CacheTest, ALanguageWithoutFilesFallsBackToEnglishUncached) {
  WriteLang("EN/MyApp.lang", "Name English\n\nKey Greeting\nValue Hello\n");
  const auto first = Get("MyApp", "de");
  EXPECT_STREQ(first->getISO(), "EN");
  EXPECT_STREQ(first->Translate("Greeting"), "Hello");
  EXPECT_EQ(Keys(), std::vector<std::string>{"MyApp|EN"});
  const auto second = Get("MyApp", "de");
  EXPECT_EQ(second, first);
  EXPECT_EQ(ReferenceCount(*first), 3);
  // The German files were tried, and reported, again.
  EXPECT_EQ(Log(),
            "No \"DE (MyApp)\" files found, trying EN.\n"
            "No \"DE (MyApp)\" files found, trying EN.\n");
}

TEST_F(CacheTest, EnglishWithoutFilesIsCachedEmpty) {
  const auto x = Get("MyApp", "en");
  EXPECT_FALSE(x->m_Loaded);
  EXPECT_EQ(x->Translate("Greeting"), nullptr);
  EXPECT_EQ(Keys(), std::vector<std::string>{"MyApp|en"});
  EXPECT_EQ(Log(), "");
}

TEST_F(CacheTest, AChangedFileGivesANewTranslatorAndTheOldOneLivesOn) {
  const std::string path = WriteFrench("Bonjour");
  const auto old = Get("MyApp", "fr");
  m_Tree.WriteFile("Language/FR/MyApp.lang",
                   "Name fr\n\nKey Greeting\nValue Salut\n");
  SetModificationTime(path, kTime + 60);
  const auto fresh = Get("MyApp", "fr");
  EXPECT_NE(fresh, old);
  EXPECT_EQ(fresh->getInc(), old->getInc() + 1);
  EXPECT_STREQ(fresh->Translate("Greeting"), "Salut");
  EXPECT_EQ(ReferenceCount(*fresh), 2);
  EXPECT_EQ(ReferenceCount(*old), 1);  // only ours: the table let it go
  EXPECT_STREQ(old->Translate("Greeting"), "Bonjour");
  EXPECT_EQ(Keys(), std::vector<std::string>{"MyApp|fr"});
  EXPECT_EQ(Entry("MyApp|fr"), fresh.get());
}

TEST_F(CacheTest, ARebuildThatFindsNoFileFallsBackToEnglish) {
  const std::string path = WriteFrench();
  WriteLang("EN/MyApp.lang", "Name English\n\nKey Greeting\nValue Hello\n");
  const auto old = Get("MyApp", "fr");
  std::filesystem::remove(path);
  // Answered as a first request would be: the entry goes, English answers.
  const auto fresh = Get("MyApp", "fr");
  EXPECT_STREQ(fresh->getISO(), "EN");
  EXPECT_STREQ(fresh->Translate("Greeting"), "Hello");
  EXPECT_EQ(Keys(), std::vector<std::string>{"MyApp|EN"});
  EXPECT_EQ(ReferenceCount(*old), 1);  // only ours: the table let it go
  EXPECT_STREQ(old->Translate("Greeting"), "Bonjour");
  EXPECT_EQ(Log(), "No \"FR (MyApp)\" files found, trying EN.\n");
}

TEST_F(CacheTest, AnEnglishRebuildThatFindsNoFileStaysInTheTable) {
  const std::string path =
      WriteLang("EN/MyApp.lang", "Name English\n\nKey Greeting\nValue Hello\n");
  const auto old = Get("MyApp", "en");
  std::filesystem::remove(path);
  const auto fresh = Get("MyApp", "en");
  EXPECT_NE(fresh, old);
  EXPECT_FALSE(fresh->m_Loaded);  // the fall-back ends with English
  EXPECT_EQ(Entry("MyApp|en"), fresh.get());
}

TEST_F(CacheTest, ANullLanguageIsEnglish) {
  WriteLang("EN/MyApp.lang", "Name English\n\nKey Greeting\nValue Hello\n");
  const auto x = Get("MyApp", nullptr);
  EXPECT_STREQ(x->getISO(), "EN");
  EXPECT_STREQ(x->Translate("Greeting"), "Hello");
  EXPECT_EQ(Keys(), std::vector<std::string>{"MyApp|en"});
  EXPECT_EQ(Log(), "");
}

constexpr const char kLongName[] =
    "AVeryLongApplicationNameThatFillsMoreThanOneHundredAndTwentyEightBytes";
constexpr const char kLongNameOtherCase[] =
    "averylongapplicationnamethatfillsmorethanonehundredandtwentyeightbytes";

// Requests whose parts contain the separator: each reads its own files and
// gets its own entry, and spellings that differ only in ASCII case share one.
TEST_F(CacheTest, PartsWithTheSeparatorGetEntriesOfTheirOwn) {
  struct Request {
    const char* application;
    const char* language;
    const char* country;
    std::string file;  // below the base
    const char* greeting;
  };
  const Request requests[] = {
      {"A|B", "C", nullptr, "C/A|B.lang", "one"},
      {"A", "B|C", nullptr, "B|C/A.lang", "two"},
      {"A", "B", "C|D", "B-C|D/A.lang", "three"},
      {"A", "B|C", "D", "B|C-D/A.lang", "four"},
      // The separator past the first eight bytes of a part; unescaped, the
      // two keys would be equal.
      {"Application|Names", "XX", nullptr, "XX/Application|Names.lang", "five"},
      {"Application", "NAMES", "XX", "NAMES-XX/Application.lang", "six"},
      // A key too long for the stack.
      {kLongName, "XX", nullptr, std::string("XX/") + kLongName + ".lang",
       "seven"},
  };
  for (const Request& r : requests) {
    WriteLang(r.file, std::string("Name x\n\nKey Greeting\nValue ") +
                          r.greeting + "\n");
  }
  std::vector<ryx::Ref<CRealRyXlate>> held;
  for (const Request& r : requests) {
    held.push_back(Get(r.application, r.language, r.country));
    EXPECT_STREQ(held.back()->Translate("Greeting"), r.greeting) << r.file;
  }
  EXPECT_EQ(Keys().size(), std::size(requests));
  auto shared = Get("a|b", "c");
  EXPECT_EQ(shared, held[0]);
  // Another spelling right after the first one's request.
  EXPECT_EQ(Get("Application|Names", "XX"), held[4]);
  EXPECT_EQ(Get("APPLICATION|names", "xx"), held[4]);
  EXPECT_EQ(Get(kLongNameOtherCase, "xx"), held[6]);
  shared.reset();
  EXPECT_EQ(Keys().size(), std::size(requests));
}

TEST_F(CacheTest, ACachedLookupReadsNoFile) {
  const std::string path = WriteFrench("Bonjour");
  const auto first = Get("MyApp", "fr");
  // Other content of the same size under the same modification time: only a
  // read would see it.
  m_Tree.WriteFile("Language/FR/MyApp.lang",
                   "Name fr\n\nKey Greeting\nValue Bonsoir\n");
  SetModificationTime(path, kTime);
  const auto second = Get("MyApp", "fr");
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->getInc(), first->getInc());
  EXPECT_STREQ(second->Translate("Greeting"), "Bonjour");
}

TEST_F(CacheTest, FreeCacheWhileACallerHoldsATranslator) {
  CRyXlate::FreeCache();  // an empty table: nothing happens
  WriteFrench();
  const auto held = Get("MyApp", "fr");
  CRyXlate::FreeCache();
  EXPECT_TRUE(Keys().empty());
  EXPECT_EQ(ReferenceCount(*held), 1);
  EXPECT_STREQ(held->Translate("Greeting"), "Bonjour");
  const auto fresh = Get("MyApp", "fr");
  EXPECT_NE(fresh, held);
  EXPECT_EQ(fresh->getInc(), held->getInc() + 1);
  EXPECT_EQ(ReferenceCount(*fresh), 2);
}

// Requests that would lead outside the base, or read files of the base
// itself, find nothing there and fall back to the application's English
// translator.
struct UnsafeRequest {
  const char* name;
  const char* application;
  const char* language;
  const char* country;
  const char* englishKey;  // the cache key of the English fall-back
};

class UnsafeRequestTest : public CacheTest,
                          public testing::WithParamInterface<UnsafeRequest> {};

TEST_P(UnsafeRequestTest, FallsBackToEnglish) {
  const UnsafeRequest& c = GetParam();
  const char* secret = "Name secret\n\nKey Greeting\nValue leaked\n";
  m_Tree.WriteFile("SECRET/MyApp.lang", secret);
  m_Tree.WriteFile("SECRET/(Common).lang", secret);
  m_Tree.WriteFile("MyApp.lang", secret);
  m_Tree.WriteFile("Language/MyApp.lang", secret);  // for an empty language
  m_Tree.WriteFile("Language/(Common).lang", secret);
  m_Tree.WriteFile("Language/-X/MyApp.lang", secret);
  m_Tree.MakeDir("Language/FR");  // for ".." after them to resolve
  m_Tree.MakeDir("Language/FR-X");
  WriteLang("EN/MyApp.lang", "Name English\n\nKey Greeting\nValue Hello\n");
  const auto x = Get(c.application, c.language, c.country);
  EXPECT_STREQ(x->getISO(), "EN");
  EXPECT_NE(x->getLongName() ? std::string(x->getLongName()) : "", "secret");
  EXPECT_EQ(Keys(), std::vector<std::string>{c.englishKey});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnsafeRequestTest,
    testing::Values(
        UnsafeRequest{"Language", "MyApp", "../SECRET", nullptr, "MyApp|EN"},
        UnsafeRequest{"WholeParent", "MyApp", "..", nullptr, "MyApp|EN"},
        UnsafeRequest{"Country", "MyApp", "fr", "x/../../SECRET", "MyApp|EN"},
        UnsafeRequest{"Application", "../../SECRET/MyApp", "fr", nullptr,
                      "../../SECRET/MyApp|EN"},
        UnsafeRequest{"EmptyLanguage", "MyApp", "", nullptr, "MyApp|EN"},
        UnsafeRequest{"EmptyLanguageWithCountry", "MyApp", "", "X",
                      "MyApp|EN"}),
    [](const testing::TestParamInfo<UnsafeRequest>& p) {
      return p.param.name;
    });

}  // namespace
