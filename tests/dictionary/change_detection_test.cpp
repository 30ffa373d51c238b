// SPDX-License-Identifier: Apache-2.0
// What a request for a cached dictionary translator notices of its files:
// every change that the files' status tells, on the next request.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "dictionary/real_xlate.h"
#include "dictionary/translator_cache.h"
#include "dictionary_fixture.h"

namespace {

namespace fs = std::filesystem;
using ryx::test::DictionaryTest;
using ryx::test::SetModificationTime;

constexpr long kTime = 1000000000;
constexpr const char kFrench[] = "Name fr\n\nKey Greeting\nValue Bonjour\n";
// The same size as kFrench.
constexpr const char kSameSize[] = "Name fr\n\nKey Greeting\nValue Bonsoir\n";
// Another size.
constexpr const char kOther[] = "Name fr\n\nKey Greeting\nValue Salut\n";

class ChangeFixture : public DictionaryTest {
 public:
  using DictionaryTest::LangPath;
  std::string TreePath(const std::string& relative) const {
    return m_Tree.Path(relative);
  }
  std::string Write(const std::string& relative, const char* text, long time,
                    long nanoseconds = 0) {
    const std::string path = WriteLang(relative, text);
    SetModificationTime(path, time, nanoseconds);
    return path;
  }

 protected:
  static CRealRyXlate* Get() {
    return static_cast<CRealRyXlate*>(
        CRyXlate_GetLanguage("MyApp", "fr", nullptr));
  }
};

struct ChangeCase {
  const char* name;
  // What happens to <base>/FR/MyApp.lang (kFrench, kTime) and its tree.
  std::function<void(ChangeFixture&)> change;
  bool noticed;
  const char* greeting;  // of the next translator; null: none in the file
};

const ChangeCase kChangeCases[] = {
    {"NewContentAndTime",
     [](ChangeFixture& f) { f.Write("FR/MyApp.lang", kOther, kTime + 60); },
     true, "Salut"},
    {"TouchedToAnotherSecond",
     [](ChangeFixture& f) {
       SetModificationTime(f.LangPath("FR/MyApp.lang"), kTime + 1);
     },
     true, "Bonjour"},
    {"TouchedToAnEarlierTime",
     [](ChangeFixture& f) {
       SetModificationTime(f.LangPath("FR/MyApp.lang"), kTime - 1);
     },
     true, "Bonjour"},
    // Within the same second.
    {"TouchedWithinTheSecond",
     [](ChangeFixture& f) {
       SetModificationTime(f.LangPath("FR/MyApp.lang"), kTime, 1);
     },
     true, "Bonjour"},
    {"RewrittenWithinTheSecondSameSize",
     [](ChangeFixture& f) {
       f.Write("FR/MyApp.lang", kSameSize, kTime, 500000000);
     },
     true, "Bonsoir"},
    {"RewrittenToAnotherSizeKeepingTheTime",
     [](ChangeFixture& f) { f.Write("FR/MyApp.lang", kOther, kTime); }, true,
     "Salut"},
    {"ReplacedByARenameKeepingTimeAndSize",
     [](ChangeFixture& f) {
       f.Write("FR/MyApp.lang.new", kSameSize, kTime);
       fs::rename(f.LangPath("FR/MyApp.lang.new"), f.LangPath("FR/MyApp.lang"));
     },
     true, "Bonsoir"},
    {"Deleted",
     [](ChangeFixture& f) { fs::remove(f.LangPath("FR/MyApp.lang")); }, true,
     nullptr},
    {"ItsDirectoryRenamedAway",
     [](ChangeFixture& f) {
       fs::rename(f.LangPath("FR"), f.LangPath("FR.old"));
     },
     true, nullptr},
    {"TheBaseRenamedAway",
     [](ChangeFixture& f) {
       fs::rename(f.TreePath("Language"), f.TreePath("Language.old"));
     },
     true, nullptr},
    // Nothing the translator read.
    {"AnotherFileBeside",
     [](ChangeFixture& f) { f.Write("FR/Other.lang", kOther, kTime + 60); },
     false, "Bonjour"},
    {"AFileInAnEmptySlot",
     [](ChangeFixture& f) { f.Write("FR/(Common).lang", kOther, kTime + 60); },
     false, "Bonjour"},
};

class ChangeTest : public ChangeFixture,
                   public testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeTest, TheNextRequestNoticesWhatTheFilesStatusTells) {
  const ChangeCase& c = GetParam();
  Write("FR/MyApp.lang", kFrench, kTime);
  CRealRyXlate* old = Get();
  CRealRyXlate* same = Get();
  ASSERT_EQ(same, old);
  same->Release();
  c.change(*this);
  CRealRyXlate* next = Get();
  if (c.noticed) {
    EXPECT_NE(next, old);
    EXPECT_STREQ(old->Translate("Greeting"),
                 "Bonjour");  // the old one lives on
  } else {
    EXPECT_EQ(next, old);
  }
  if (c.greeting != nullptr) {
    EXPECT_STREQ(next->Translate("Greeting"), c.greeting);
  } else {
    EXPECT_EQ(next->Translate("Greeting"), nullptr);
  }
  // Nothing more changed: the next request keeps the translator.
  CRealRyXlate* again = Get();
  EXPECT_EQ(again, next);
  again->Release();
  next->Release();
  old->Release();
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeTest, testing::ValuesIn(kChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(ChangeFixture, ARebuiltTranslatorNoticesTheNextChange) {
  const std::string path = Write("FR/MyApp.lang", kFrench, kTime);
  CRealRyXlate* first = Get();
  SetModificationTime(path, kTime, 1);
  CRealRyXlate* second = Get();
  ASSERT_NE(second, first);
  CRealRyXlate* again = Get();
  EXPECT_EQ(again, second);
  Write("FR/MyApp.lang", kSameSize, kTime, 2);
  CRealRyXlate* third = Get();
  EXPECT_NE(third, second);
  EXPECT_STREQ(third->Translate("Greeting"), "Bonsoir");
  for (CRealRyXlate* x : {first, second, again, third}) x->Release();
}

// Real rewrites, as an editor saving twice makes them, with the times the
// file system gives: the second version keeps the size of the first, the
// third does not, and all three fall within one second.
TEST_F(ChangeFixture, TwoRewritesWithinOneSecondAreBothSeen) {
  const std::string path = LangPath("FR/MyApp.lang");
  const auto stamp = [&path] {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mtim;
  };
  for (int attempt = 0;; ++attempt) {
    ASSERT_LT(attempt, 5) << "never three writes within one second";
    // Start a little after a second begins (the file system's clock may lag
    // by a tick), so that the writes share that second.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::this_thread::sleep_for(
        std::chrono::nanoseconds(1100000000 - now.tv_nsec));
    WriteLang("FR/MyApp.lang", kFrench);
    const timespec first = stamp();
    CRealRyXlate* one = Get();
    // A file system whose clock ticks coarsely gives a rewrite at once the
    // same time: the rewrite waits for the next tick, still in the second.
    const auto rewrite = [&](const char* text, const timespec& after) {
      do {
        WriteLang("FR/MyApp.lang", text);
        if (stamp().tv_nsec != after.tv_nsec) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      } while (true);
      return stamp();
    };
    const timespec second = rewrite(kSameSize, first);
    CRealRyXlate* two = Get();
    const timespec third = rewrite(kOther, second);
    CRealRyXlate* three = Get();
    const bool oneSecond =
        first.tv_sec == second.tv_sec && second.tv_sec == third.tv_sec;
    if (oneSecond) {
      EXPECT_STREQ(one->Translate("Greeting"), "Bonjour");
      EXPECT_STREQ(two->Translate("Greeting"), "Bonsoir");
      EXPECT_STREQ(three->Translate("Greeting"), "Salut");
    }
    for (CRealRyXlate* x : {one, two, three}) x->Release();
    if (oneSecond) break;
    CRealRyXlate::ReleaseCache();
  }
}

}  // namespace
