// SPDX-License-Identifier: Apache-2.0
// What a request for a cached dictionary translator notices of its files,
// on each way of finding out: the change-notification queue, the status
// queries on every request where the path cannot be watched (a symbolic
// link on it), and the status queries forced.
#include "dictionary/change_watch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/real_xlate.h"
#include "dictionary/translator_cache.h"
#include "dictionary_fixture.h"
#include "support/host_descriptor.h"

namespace {

namespace fs = std::filesystem;
using ryx::ChangeWatch;
using ryx::test::DictionaryTest;
using ryx::test::HostFile;
using ryx::test::SetModificationTime;

constexpr long kTime = 1000000000;
constexpr const char kFrench[] = "Name fr\n\nKey Greeting\nValue Bonjour\n";
constexpr const char kOther[] = "Name fr\n\nKey Greeting\nValue Salut\n";

enum class Way { kQueue, kLinkOnPath, kForced };

class ChangeFixture : public DictionaryTest {
 public:
  using DictionaryTest::LangPath;
  std::string TreePath(const std::string& relative) const {
    return m_Tree.Path(relative);
  }
  std::string Write(const std::string& relative, const char* text, long time) {
    const std::string path = WriteLang(relative, text);
    SetModificationTime(path, time);
    return path;
  }

 protected:
  void Use(Way way) {
    m_Way = way;
    if (way == Way::kLinkOnPath) {
      fs::create_directory_symlink(m_Tree.Path("Language"),
                                   m_Tree.Path("Linked"));
      FixDictionaryBase(m_Tree.Root(), m_Tree.Path("Linked"));
    }
    ChangeWatch::ForceStatusQueries(way == Way::kForced);
  }
  void TearDown() override {
    ChangeWatch::ForceStatusQueries(false);
    DictionaryTest::TearDown();
  }
  static CRealRyXlate* Get() {
    return static_cast<CRealRyXlate*>(
        CRyXlate_GetLanguage("MyApp", "fr", nullptr));
  }
  static bool IsWatched(CRealRyXlate* xlate) {
    CpaLockGuard guard(CRealRyXlate::c_TableLock);
    return ChangeWatch::Instance().IsWatched(*xlate);
  }
  static ChangeWatch::Descriptors InUse() {
    CpaLockGuard guard(CRealRyXlate::c_TableLock);
    return ChangeWatch::Instance().InUse();
  }
  // Gets the French translator twice and checks the way it is answered.
  CRealRyXlate* GetWatched() {
    CRealRyXlate* first = Get();
    CRealRyXlate* second = Get();
    EXPECT_EQ(second, first);
    second->Release();
    EXPECT_EQ(IsWatched(first), m_Way == Way::kQueue);
    return first;
  }

  Way m_Way = Way::kQueue;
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
    {"TouchedToAnotherTime",
     [](ChangeFixture& f) {
       SetModificationTime(f.LangPath("FR/MyApp.lang"), kTime + 1);
     },
     true, "Bonjour"},
    {"TouchedToAnEarlierTime",
     [](ChangeFixture& f) {
       SetModificationTime(f.LangPath("FR/MyApp.lang"), kTime - 1);
     },
     true, "Bonjour"},
    {"Deleted",
     [](ChangeFixture& f) { fs::remove(f.LangPath("FR/MyApp.lang")); }, true,
     nullptr},
    {"ReplacedByARename",
     [](ChangeFixture& f) {
       f.Write("FR/MyApp.lang.new", kOther, kTime + 60);
       fs::rename(f.LangPath("FR/MyApp.lang.new"), f.LangPath("FR/MyApp.lang"));
     },
     true, "Salut"},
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
    // Within the same second, keeping the time: not noticed.
    {"NewContentSameTime",
     [](ChangeFixture& f) { f.Write("FR/MyApp.lang", kOther, kTime); }, false,
     "Bonjour"},
    {"ReplacedByARenameSameTime",
     [](ChangeFixture& f) {
       f.Write("FR/MyApp.lang.new", kOther, kTime);
       fs::rename(f.LangPath("FR/MyApp.lang.new"), f.LangPath("FR/MyApp.lang"));
     },
     false, "Bonjour"},
    // Nothing the translator read.
    {"AnotherFileBeside",
     [](ChangeFixture& f) { f.Write("FR/Other.lang", kOther, kTime + 60); },
     false, "Bonjour"},
    {"AFileInAnEmptySlot",
     [](ChangeFixture& f) { f.Write("FR/(Common).lang", kOther, kTime + 60); },
     false, "Bonjour"},
};

class ChangeTest
    : public ChangeFixture,
      public testing::WithParamInterface<std::tuple<Way, ChangeCase>> {};

TEST_P(ChangeTest, ARequestNoticesWhatTheFilesTimesTell) {
  const auto& [way, c] = GetParam();
  Use(way);
  Write("FR/MyApp.lang", kFrench, kTime);
  CRealRyXlate* old = GetWatched();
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

INSTANTIATE_TEST_SUITE_P(
    Ways, ChangeTest,
    testing::Combine(testing::Values(Way::kQueue, Way::kLinkOnPath,
                                     Way::kForced),
                     testing::ValuesIn(kChangeCases)),
    [](const testing::TestParamInfo<ChangeTest::ParamType>& param) {
      const Way way = std::get<0>(param.param);
      return std::string(way == Way::kQueue        ? "Queue"
                         : way == Way::kLinkOnPath ? "LinkOnPath"
                                                   : "Forced") +
             "_" + std::get<1>(param.param).name;
    });

// Later changes after the first: the rebuilt translator, and the one that
// stayed when a file was replaced under the same time (its file is another
// one now), notice them too.
class LaterChangeTest : public ChangeFixture,
                        public testing::WithParamInterface<Way> {};

TEST_P(LaterChangeTest, ARebuiltTranslatorNoticesTheNextChange) {
  Use(GetParam());
  const std::string path = Write("FR/MyApp.lang", kFrench, kTime);
  CRealRyXlate* first = GetWatched();
  SetModificationTime(path, kTime + 60);
  CRealRyXlate* second = Get();
  ASSERT_NE(second, first);
  CRealRyXlate* again = Get();
  EXPECT_EQ(again, second);
  EXPECT_EQ(IsWatched(second), GetParam() == Way::kQueue);
  Write("FR/MyApp.lang", kOther, kTime + 120);
  CRealRyXlate* third = Get();
  EXPECT_NE(third, second);
  EXPECT_STREQ(third->Translate("Greeting"), "Salut");
  for (CRealRyXlate* x : {first, second, again, third}) x->Release();
}

TEST_P(LaterChangeTest, AFileReplacedUnderTheSameTimeIsStillWatched) {
  Use(GetParam());
  Write("FR/MyApp.lang", kFrench, kTime);
  CRealRyXlate* first = GetWatched();
  Write("FR/MyApp.lang.new", kOther, kTime);
  fs::rename(LangPath("FR/MyApp.lang.new"), LangPath("FR/MyApp.lang"));
  CRealRyXlate* same = Get();
  EXPECT_EQ(same, first);
  // A hard link elsewhere writes the new file without an event in its
  // directory: only a watch on the new file itself reports it.
  fs::create_hard_link(LangPath("FR/MyApp.lang"),
                       m_Tree.Path("elsewhere.lang"));
  SetModificationTime(m_Tree.Path("elsewhere.lang"), kTime + 60);
  CRealRyXlate* next = Get();
  EXPECT_NE(next, first);
  EXPECT_STREQ(next->Translate("Greeting"), "Salut");
  for (CRealRyXlate* x : {first, same, next}) x->Release();
}

INSTANTIATE_TEST_SUITE_P(Ways, LaterChangeTest,
                         testing::Values(Way::kQueue, Way::kLinkOnPath,
                                         Way::kForced));

class QueueTest : public ChangeFixture {};

TEST_F(QueueTest, AChangeLostToAFullQueueIsStillNoticed) {
  const std::string path = Write("FR/MyApp.lang", kFrench, kTime);
  CRealRyXlate* first = GetWatched();
  // More entries made and removed in the watched directory than the queue
  // holds; the change that matters comes last and is lost.
  const std::string scratch = LangPath("FR/scratch");
  int limit = 16384;
  if (FILE* in = std::fopen("/proc/sys/fs/inotify/max_queued_events", "r")) {
    if (std::fscanf(in, "%d", &limit) != 1) limit = 16384;
    std::fclose(in);
  }
  for (int i = 0; i <= limit / 2; ++i) {
    fs::create_directory(scratch);
    fs::remove(scratch);
  }
  SetModificationTime(path, kTime + 60);
  CRealRyXlate* next = Get();
  EXPECT_NE(next, first);
  CRealRyXlate* again = Get();
  EXPECT_EQ(again, next);
  EXPECT_TRUE(IsWatched(again));
  for (CRealRyXlate* x : {first, next, again}) x->Release();
}

// A host closes some of the watch's descriptors behind its back and opens
// files of its own, which get their numbers.
struct TakenCase {
  const char* name;
  bool queue, probe, held;  // which numbers the host takes
};

const TakenCase kTakenCases[] = {
    {"Queue", true, false, false},
    {"Probe", false, true, false},
    {"Held", false, false, true},
    {"All", true, true, true},
};

class TakenTest : public ChangeFixture,
                  public testing::WithParamInterface<TakenCase> {};

TEST_P(TakenTest, ChangesAreStillNoticedAndTheHostsFilesLeftAlone) {
  const TakenCase& c = GetParam();
  const std::string path = Write("FR/MyApp.lang", kFrench, kTime);
  CRealRyXlate* first = GetWatched();
  const ChangeWatch::Descriptors old = InUse();
  ASSERT_GE(old.queue, 0);
  ASSERT_GE(old.probe, 0);
  ASSERT_GE(old.held, 0);
  std::vector<std::unique_ptr<HostFile>> host;
  for (const auto& [taken, number] : {std::pair{c.queue, old.queue},
                                      {c.probe, old.probe},
                                      {c.held, old.held}}) {
    if (taken) {
      host.push_back(std::make_unique<HostFile>(
          number, m_Tree.Path("host" + std::to_string(number))));
    }
  }
  SetModificationTime(path, kTime + 60);
  CRealRyXlate* second = Get();
  EXPECT_NE(second, first);
  for (const auto& file : host)
    EXPECT_EQ(file->Untouched(), "") << file->Number();
  // A fresh queue watches the rebuilt translator, and the next change is
  // noticed through it.
  CRealRyXlate* again = Get();
  EXPECT_EQ(again, second);
  EXPECT_TRUE(IsWatched(again));
  Write("FR/MyApp.lang", kOther, kTime + 120);
  CRealRyXlate* third = Get();
  EXPECT_NE(third, second);
  EXPECT_STREQ(third->Translate("Greeting"), "Salut");
  for (const auto& file : host)
    EXPECT_EQ(file->Untouched(), "") << file->Number();
  for (CRealRyXlate* x : {first, second, again, third}) x->Release();
}

INSTANTIATE_TEST_SUITE_P(Taken, TakenTest, testing::ValuesIn(kTakenCases),
                         [](const testing::TestParamInfo<TakenCase>& param) {
                           return std::string(param.param.name);
                         });

// What a child process does with the queue it inherited through fork; the
// parent must still notice the child's change, or its own made afterwards.
struct ForkCase {
  const char* name;
  // Runs in the child; true when the child saw what it should.
  bool (*child)(const std::string& path, CRealRyXlate* first);
  bool parentChanges;  // the parent changes the file after the child ended
};

const ForkCase kForkCases[] = {
    // The child changes the file and asks: it notices the change itself and
    // must not take the change from the parent's queue.
    {"ChangesTheFileAndAsks",
     [](const std::string& path, CRealRyXlate* first) {
       SetModificationTime(path, kTime + 60);
       CRealRyXlate* mine = static_cast<CRealRyXlate*>(
           CRyXlate_GetLanguage("MyApp", "fr", nullptr));
       CRealRyXlate* again = static_cast<CRealRyXlate*>(
           CRyXlate_GetLanguage("MyApp", "fr", nullptr));
       return mine != first && again == mine;
     },
     false},
    // The child empties its cache: the watches it lets go of are the
    // parent's too.
    {"FreesTheCache",
     [](const std::string&, CRealRyXlate*) {
       CRyXlate::FreeCache();
       return true;
     },
     true},
    // The child closes the descriptors it inherited, as a daemon does, and
    // opens files of its own under their numbers: letting go of the
    // parent's queue must not close them.
    {"ClosesItsDescriptorsAndOpensFiles",
     [](const std::string& path, CRealRyXlate* first) {
       ChangeWatch::Descriptors inherited{};
       {
         CpaLockGuard guard(CRealRyXlate::c_TableLock);
         inherited = ChangeWatch::Instance().InUse();
       }
       const std::string base = path + ".host";
       HostFile queue(inherited.queue, base + "1");
       HostFile probe(inherited.probe, base + "2");
       HostFile held(inherited.held, base + "3");
       SetModificationTime(path, kTime + 60);
       CRealRyXlate* mine = static_cast<CRealRyXlate*>(
           CRyXlate_GetLanguage("MyApp", "fr", nullptr));
       return mine != first && queue.Untouched().empty() &&
              probe.Untouched().empty() && held.Untouched().empty();
     },
     false},
};

class ForkTest : public ChangeFixture,
                 public testing::WithParamInterface<ForkCase> {};

TEST_P(ForkTest, TheParentStillNoticesItsChanges) {
  const std::string path = Write("FR/MyApp.lang", kFrench, kTime);
  CRealRyXlate* first = GetWatched();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(GetParam().child(path, first) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  if (GetParam().parentChanges) SetModificationTime(path, kTime + 120);
  CRealRyXlate* next = Get();
  EXPECT_NE(next, first);
  next->Release();
  first->Release();
}

INSTANTIATE_TEST_SUITE_P(Cases, ForkTest, testing::ValuesIn(kForkCases),
                         [](const testing::TestParamInfo<ForkCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(QueueTest, ATranslatorThatReadNoFileNeedsNoWatch) {
  CRealRyXlate* english =
      static_cast<CRealRyXlate*>(CRyXlate_GetLanguage("MyApp", "en", nullptr));
  CRealRyXlate* again =
      static_cast<CRealRyXlate*>(CRyXlate_GetLanguage("MyApp", "en", nullptr));
  EXPECT_EQ(again, english);
  EXPECT_TRUE(IsWatched(english));
  english->Release();
  again->Release();
}

}  // namespace
