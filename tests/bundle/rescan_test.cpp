// SPDX-License-Identifier: Apache-2.0
// Replacing the catalogue: what a replacement serves, lookups while
// CRyXlate::SetResourceDirectory replaces it, and several threads calling it
// at the same moment (the once-only rule still holds and g_XlateRoot names
// the directory of the catalogue that ended up current). Meant to be run
// under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "bundle/bundle_lookup.h"
#include "bundle/resource_scan.h"
#include "bundle/xlate_manager.h"
#include "common/resource_root.h"
#include "support/temp_tree.h"

namespace {

constexpr int kThreads = 8;

// Two resource directories, one/ and two/, each with a French App bundle
// whose Greeting names it; g_root is the tree, so the log goes below it.
void WriteTwoDirectories(ryx::test::TempTree& tree) {
  g_root = tree.Root();
  tree.WriteFile("one/App_fr.properties", "Greeting=un\n");
  tree.WriteFile("two/App_fr.properties", "Greeting=deux\n");
}

// initializeLocales keeps the catalogue it replaced in a process-wide slot:
// this case uses up the process's one replacement.
TEST(RescanTest, NewCatalogueServesLaterLookupsOldTranslatorsKeepWorking) {
  if (CurrentXlateManager() != nullptr)
    GTEST_SKIP() << "a catalogue was found at load";
  ryx::test::TempTree tree;
  WriteTwoDirectories(tree);

  ASSERT_TRUE(initializeLocales(tree.Path("one").c_str()));
  XlateManager* first = CurrentXlateManager();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getDirectory(), tree.Path("one"));
  const auto before =
      ryx::Ref<PropertiesXlate>::Adopt(getPropetiesXlate("App", "fr-CA"));
  ASSERT_NE(before, nullptr);

  ASSERT_TRUE(initializeLocales(tree.Path("two").c_str()));
  XlateManager* second = CurrentXlateManager();
  EXPECT_NE(second, first);
  const auto after =
      ryx::Ref<PropertiesXlate>::Adopt(getPropetiesXlate("App", "fr-CA"));
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_STREQ(after->Translate("Greeting"), "deux");
  EXPECT_STREQ(before->Translate("Greeting"), "un");

  // A catalogue has been replaced: no more scans, nothing changes.
  EXPECT_FALSE(initializeLocales(tree.Path("one").c_str()));
  EXPECT_EQ(CurrentXlateManager(), second);
}

TEST(RescanTest, MissingDirectoryPublishesAnEmptyCatalogue) {
  if (CurrentXlateManager() != nullptr)
    GTEST_SKIP() << "a catalogue was found at load";
  ryx::test::TempTree tree;
  EXPECT_TRUE(initializeLocales(tree.Path("missing").c_str()));
  ASSERT_NE(CurrentXlateManager(), nullptr);
  EXPECT_EQ(CurrentXlateManager()->getBundles().begin(),
            CurrentXlateManager()->getBundles().end());
  EXPECT_EQ(getPropetiesXlate("App", "fr"), nullptr);
}

TEST(RescanConcurrencyTest, LookupsRunWhileTheCatalogueIsReplaced) {
  if (CurrentXlateManager() != nullptr)
    GTEST_SKIP() << "a catalogue was found at load";
  ryx::test::TempTree tree;
  WriteTwoDirectories(tree);
  tree.WriteFile("two/App.properties", "Greeting=defaut\n");
  ASSERT_TRUE(CRyXlate::SetResourceDirectory(tree.Path("one").c_str()));

  std::atomic<bool> stop{false};
  std::atomic<long> lookups{0};
  std::atomic<int> switched{0};  // threads that have seen the new catalogue
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      const char* locales[] = {"fr", "fr-CA", "fr_BE", "FR-ca-x"};
      bool seenNew = false;
      for (long n = 0; !stop.load(); ++n) {
        const auto t = ryx::XlateRef::Adopt(
            CRyXlate::GetBundle("App", locales[(n + i) % 4]));
        const char* text = t ? t->Translate("Greeting") : nullptr;
        // Misses take the translator's lock, intern the key and log.
        if (t) t->Translate(("Missing" + std::to_string(n % 16)).c_str());
        const bool isNew = text && std::strcmp(text, "deux") == 0;
        const bool isOld = text && std::strcmp(text, "un") == 0;
        // Once a thread has seen the new catalogue it never sees the old one.
        if (!(isNew || (isOld && !seenNew))) ++failures;
        if (isNew && !seenNew) {
          seenNew = true;
          ++switched;
        }
        ++lookups;
      }
    });
  }
  while (lookups.load() < 2000) std::this_thread::yield();
  EXPECT_TRUE(CRyXlate::SetResourceDirectory(tree.Path("two").c_str()));
  EXPECT_EQ(g_XlateRoot, tree.Path("two"));
  while (switched.load() < kThreads) std::this_thread::yield();
  stop = true;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);

  // The one replacement is used up.
  EXPECT_FALSE(CRyXlate::SetResourceDirectory(tree.Path("one").c_str()));
  EXPECT_EQ(g_XlateRoot, tree.Path("two"));
  const auto t = ryx::XlateRef::Adopt(CRyXlate::GetBundle("App", "de"));
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->Translate("Greeting"), "defaut");
}

// A tree with the directories d0 .. d<kThreads-1>, each holding a bundle
// whose Greeting names its directory, plus enough other files that a scan
// takes a while (so racing calls overlap).
class ConcurrentRescanTest : public testing::Test {
 protected:
  ConcurrentRescanTest() {
    g_root = m_Tree.Root();
    for (int d = 0; d < kThreads; ++d) {
      const std::string dir = "d" + std::to_string(d);
      m_Tree.WriteFile(dir + "/App_fr.properties", "Greeting=" + dir + "\n");
      for (int f = 0; f < 300; ++f) {
        m_Tree.WriteFile(dir + "/Filler" + std::to_string(f) + "_de.properties",
                         "k=v\n");
      }
    }
  }

  std::string Dir(int d) const { return m_Tree.Path("d" + std::to_string(d)); }

  // Calls SetResourceDirectory(Dir(i)) from thread i, all released at once;
  // returns the indices of the calls that succeeded.
  std::vector<int> RaceRescans() {
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<int> result(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        const std::string dir = Dir(i);
        ++ready;
        while (!go.load()) std::this_thread::yield();
        result[i] = CRyXlate::SetResourceDirectory(dir.c_str()) ? 1 : 0;
      });
    }
    while (ready.load() < kThreads) std::this_thread::yield();
    go = true;
    for (auto& thread : threads) thread.join();
    std::vector<int> succeeded;
    for (int i = 0; i < kThreads; ++i) {
      if (result[i]) succeeded.push_back(i);
    }
    return succeeded;
  }

  // The current catalogue's directory agrees with g_XlateRoot, and lookups
  // answer from it.
  void ExpectCurrentIs(const std::string& dir) {
    ASSERT_NE(CurrentXlateManager(), nullptr);
    EXPECT_EQ(CurrentXlateManager()->getDirectory(), dir);
    EXPECT_EQ(g_XlateRoot, dir);
    const auto t = ryx::XlateRef::Adopt(CRyXlate::GetBundle("App", "fr"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(m_Tree.Path(t->Translate("Greeting")), dir);
  }

  ryx::test::TempTree m_Tree;
};

TEST_F(ConcurrentRescanTest, AfterALoadTimeScanExactlyOneSucceeds) {
  if (CurrentXlateManager() != nullptr)
    GTEST_SKIP() << "a catalogue was found at load";
  // What the library does at load when it finds a resource directory.
  const std::string atLoad = m_Tree.MakeDir("resources");
  ASSERT_TRUE(initializeLocales(atLoad.c_str()));
  g_XlateRoot = atLoad;

  const std::vector<int> succeeded = RaceRescans();
  ASSERT_EQ(succeeded.size(), 1u);
  ExpectCurrentIs(Dir(succeeded[0]));
  EXPECT_FALSE(CRyXlate::SetResourceDirectory(atLoad.c_str()));
  ExpectCurrentIs(Dir(succeeded[0]));
}

TEST_F(ConcurrentRescanTest, WithoutALoadTimeScanExactlyTwoSucceed) {
  if (CurrentXlateManager() != nullptr)
    GTEST_SKIP() << "a catalogue was found at load";
  const std::vector<int> succeeded = RaceRescans();
  ASSERT_EQ(succeeded.size(), 2u);
  // g_XlateRoot was written by the same call that published the current
  // catalogue, not by the other one.
  ASSERT_NE(CurrentXlateManager(), nullptr);
  const std::string current = CurrentXlateManager()->getDirectory();
  EXPECT_TRUE(current == Dir(succeeded[0]) || current == Dir(succeeded[1]))
      << current;
  ExpectCurrentIs(current);
}

}  // namespace
