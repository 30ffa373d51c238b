// Lookups from many threads while CRyXlate::SetResourceDirectory replaces
// the catalogue. Meant to be run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "RyXlate.h"
#include "bundle/xlate_manager.h"
#include "common/resource_root.h"
#include "support/temp_tree.h"

namespace {

TEST(RescanConcurrencyTest, LookupsRunWhileTheCatalogueIsReplaced) {
  if (CurrentXlateManager() != nullptr) GTEST_SKIP() << "a catalogue was found at load";
  ryx::test::TempTree tree;
  g_root = tree.Root();
  tree.WriteFile("one/App_fr.properties", "Greeting=un\n");
  tree.WriteFile("two/App_fr.properties", "Greeting=deux\n");
  tree.WriteFile("two/App.properties", "Greeting=defaut\n");
  ASSERT_TRUE(CRyXlate::SetResourceDirectory(tree.Path("one").c_str()));

  constexpr int kThreads = 8;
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
        CRyXlate* t = CRyXlate::GetBundle("App", locales[(n + i) % 4]);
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
        if (t) t->Release();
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
  CRyXlate* t = CRyXlate::GetBundle("App", "de");
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->Translate("Greeting"), "defaut");
  t->Release();
}

}  // namespace
