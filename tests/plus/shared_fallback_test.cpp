// SPDX-License-Identifier: Apache-2.0
// One FallbackTranslator shared by eight threads, and plural rules of new
// languages read while other threads select: every answer stays the one a
// single thread gets. Built in every configuration, ThreadSanitizer's too.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "RyXlatePlus.h"
#include "plus_resources.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 2000;

TEST(SharedFallbackTest, EightThreadsShareOneTranslator) {
  ryx::test::UsePlusResources();
  const ryx::FallbackTranslator shared("Viewer", "ach");
  const std::string own = shared.Translate("previous.title");
  const std::string filled = shared.Translate("find_entire_word_label");
  const std::string plural = shared.TranslatePlural("find_match_count", 2);

  std::atomic<int> wrong{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      for (int r = 0; r < kRounds; ++r) {
        if (own != shared.Translate("previous.title")) ++wrong;
        if (filled != shared.Translate("find_entire_word_label")) ++wrong;
        if (plural != shared.TranslatePlural("find_match_count", 2)) ++wrong;
        if (shared.Translate("no_such_key") != nullptr) ++wrong;
        if (r % 100 == i) {
          // Copies taken and dropped while the others read.
          ryx::FallbackTranslator copy = shared;
          if (copy.Explain("find_entire_word_label").link->role !=
              ryx::FallbackRole::kDefaultBundle) {
            ++wrong;
          }
          if (copy.Format("%0", {"x"}) != "x") ++wrong;
        }
      }
    });
  }
  go = true;
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(SharedFallbackTest, RulesOfNewLanguagesWhileOthersSelect) {
  const char* const languages[] = {"pl", "ru", "ar", "cy",
                                   "ga", "lt", "sl", "he"};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      for (int r = 0; r < kRounds; ++r) {
        // Each thread meets every language, in its own order.
        const char* language = languages[(i + r) % kThreads];
        if (ryx::SelectPluralCategory(language, "", 1) !=
            ryx::PluralCategory::kOne) {
          ++wrong;
        }
        if (ryx::SelectPluralCategory("pl", nullptr, 22) !=
            ryx::PluralCategory::kFew) {
          ++wrong;
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
