// SPDX-License-Identifier: Apache-2.0
// Many threads share one dictionary translator, mixing hits and misses.
// Run it under ThreadSanitizer (-DRYXLATE_SANITIZE=thread) to see the races
// a remembered miss could cause; here it checks the results and the log.
#include <gtest/gtest.h>
#include <strings.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/real_xlate.h"
#include "dictionary_fixture.h"

namespace {

using ryx::test::DictionaryTest;

constexpr int kThreads = 12;
constexpr int kRounds = 300;
constexpr int kMissingKeys = 25;
constexpr int kPresentKeys = 10;

std::string Present(int i) { return "Key" + std::to_string(i); }

// The same missing key in another spelling on every other thread.
std::string Missing(int i, int thread) {
  return (thread % 2 == 0 ? "missing" : "MISSING") + std::to_string(i);
}

struct CaseInsensitiveLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

TEST_F(DictionaryTest, SharedTranslatorUnderConcurrentHitsAndMisses) {
  std::string file = "Name fr\nPrompt Suffix :\n\n";
  for (int i = 0; i < kPresentKeys; ++i) {
    file += "Key " + Present(i) + "\nValue text" + std::to_string(i) + "\n";
  }
  file += "Button OK\nLabel Okay\n";
  WriteLang("FR/MyApp.lang", file);

  // One translator held across all threads, used without the table's lock...
  const auto shared =
      ryx::XlateRef::Adopt(CRyXlate_GetLanguage("MyApp", "fr", nullptr));
  std::vector<std::thread> threads;
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, shared = shared.get(), &failures] {
      for (int round = 0; round < kRounds; ++round) {
        // ...and fresh references through the cache at the same time.
        const auto mine =
            ryx::XlateRef::Adopt(CRyXlate_GetLanguage("myapp", "FR", nullptr));
        CRyXlate* x = round % 2 == 0 ? shared : mine.get();
        if (mine.get() != shared) ++failures[t];
        const int i = (round + t) % kPresentKeys;
        const char* text = x->Translate(Present(i).c_str());
        if (text == nullptr || text != "text" + std::to_string(i))
          ++failures[t];
        if (x->Translate(Missing((round * 7 + t) % kMissingKeys, t).c_str()) !=
            nullptr) {
          ++failures[t];
        }
        if (x->ButtonTranslate(Missing(round % kMissingKeys, t).c_str()) !=
            nullptr) {
          ++failures[t];
        }
        char buffer[32];
        if (!x->PromptTranslate(buffer, sizeof buffer, Present(i).c_str(),
                                nullptr) ||
            buffer != "text" + std::to_string(i) + ":") {
          ++failures[t];
        }
        if (x->ButtonTranslate("OK") == nullptr) ++failures[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(failures[t], 0) << "thread " << t;

  // Every missing key was logged exactly once per dictionary, in whichever
  // spelling came first.
  std::multiset<std::string, CaseInsensitiveLess> logged;
  for (const std::string& line : LogLines()) {
    const std::string prefix = "FR (MyApp) key not found: ";
    ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
    logged.insert(line.substr(prefix.size()));
  }
  EXPECT_EQ(logged.size(), 2u * kMissingKeys);  // texts and buttons
  for (int i = 0; i < kMissingKeys; ++i) {
    EXPECT_EQ(logged.count(Missing(i, 0)), 2u) << Missing(i, 0);
  }
  EXPECT_EQ(ReferenceCount(*static_cast<CRealRyXlate*>(shared.get())), 2);
  EXPECT_EQ(static_cast<CRealRyXlate*>(shared.get())->m_Texts.size(),
            static_cast<size_t>(kPresentKeys));
}

}  // namespace
