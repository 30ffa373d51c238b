// SPDX-License-Identifier: Apache-2.0
// Stress: many threads use the library at once for a bounded time while
// another thread keeps rewriting dictionary files (so cached translators are
// rebuilt), one empties the dictionary cache now and then, and one replaces
// the bundle catalogue once.
//
// Every answer must be a text that some version of the files held, and all
// texts of one translator must come from one version. Translators are held
// across rebuilds and cache flushes and must keep answering as they did
// (none is destroyed while held; under ASan a premature destruction is also
// a use after free). The heap must not grow from one round to the next once
// the caches are emptied (no translator outlives its references); under
// LeakSanitizer, nothing but the pooled texts may be left at exit.
//
// RYX_STRESS_SECONDS sets the length of each of the two rounds (default 1.5).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "common/cpa_lock.h"
#include "common/resource_root.h"
#include "dictionary/real_xlate.h"
#include "heap_usage.h"
#include "support/temp_tree.h"
#include "support/text.h"

namespace {

// The number of dictionary translators built so far (serial numbers start at
// 1).
int64_t TranslatorsBuilt() {
  CpaLockGuard guard(CRealRyXlate::c_TableLock);
  return CRealRyXlate::c_NextInc - 1;
}

using Clock = std::chrono::steady_clock;
using ryx::test::TempTree;
using ryx::test::Text;

constexpr int kWorkers = 8;
constexpr int kKeys = 5;
constexpr long kMostOperationsPerWorker = 400000;

double RoundSeconds() {
  const char* s = std::getenv("RYX_STRESS_SECONDS");
  double v = s ? std::atof(s) : 0.0;
  return v > 0.0 ? v : 1.5;
}

// The dictionary file of `lang` ("FR" or "DE") in version `v`.
std::string DictionaryVersion(const std::string& lang, long v) {
  const std::string tag = lang == "FR" ? "fr" : "de";
  std::string text = "Name " + lang + "\n\n";
  text += "Key Greeting\nValue " + tag + "-v" + std::to_string(v) + "\n";
  for (int j = 0; j < kKeys; ++j) {
    text += "Key K" + std::to_string(j) + "\nValue " + tag + "-v" +
            std::to_string(v) + "-" + std::to_string(j) + "\n";
  }
  text += "Button OK\nLabel ok-" + tag + "-v" + std::to_string(v) + "\n";
  return text;
}

// Parses "<tag>-v<N>" (with `suffix` after it) and returns N, or -1.
long VersionOf(const char* text, const std::string& tag,
               const std::string& suffix = "") {
  if (text == nullptr) return -1;
  const std::string prefix = tag + "-v";
  std::string t(text);
  if (t.compare(0, prefix.size(), prefix) != 0) return -1;
  if (t.size() < prefix.size() + suffix.size() + 1) return -1;
  if (t.compare(t.size() - suffix.size(), suffix.size(), suffix) != 0)
    return -1;
  const std::string digits =
      t.substr(prefix.size(), t.size() - prefix.size() - suffix.size());
  if (digits.empty() ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::atol(digits.c_str());
}

class StressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Tree.WriteFile("Language/EN/App.lang",
                     "Name English\n\nKey Greeting\nValue en-static\n");
    m_Tree.WriteFile("Language/FR-CA/App.lang",
                     "Name Canada\n\nKey Only\nValue only-frca\n");
    for (const char* lang : {"FR", "DE"}) Rewrite(lang, 0);
    for (int round = 1; round <= 2; ++round) {
      const std::string dir =
          "resources" + std::string(round == 1 ? "" : "2") + "/";
      const std::string n = std::to_string(round);
      m_Tree.WriteFile(dir + "Bun_en.properties", "Greeting=ben-" + n + "\n");
      m_Tree.WriteFile(dir + "Bun_fr.properties", "Greeting=bfr-" + n + "\n");
      m_Tree.WriteFile(
          dir + "Bun_de.properties",
          "Greeting=bde-" + n + "\nMsg=Datei" + n + " {0} in {1}\n");
    }
    g_root = m_Tree.Root();  // the bundle side's log goes below it too
    FixDictionaryBase(m_Tree.Root(), m_Tree.Path("Language"));
    ASSERT_TRUE(
        CRyXlate::SetResourceDirectory(m_Tree.Path("resources").c_str()));
  }

  // Replaces the file of `lang` by version `v` in one rename, with a
  // modification time of its own so that the change is seen at once.
  void Rewrite(const std::string& lang, long v) {
    const std::string path = m_Tree.Path("Language/" + lang + "/App.lang");
    const std::string temp = m_Tree.WriteFile("Language/" + lang + "/.next",
                                              DictionaryVersion(lang, v));
    ryx::test::SetModificationTime(temp, 1000000 + v);
    ASSERT_EQ(std::rename(temp.c_str(), path.c_str()), 0);
  }

  void Complain(const std::string& what) {
    std::lock_guard<std::mutex> guard(m_ProblemsLock);
    if (m_Problems.size() < 20) m_Problems.push_back(what);
    m_Bad.store(true);
  }

  // One translator held by a worker for a while, with what it said first.
  struct HeldTranslator {
    ryx::XlateRef t;
    std::string greeting;
    int64_t inc = 0;
  };

  // Checks a dictionary translator of FR or DE: all its texts of one version,
  // that version written already.
  void CheckDictionary(CRyXlate* t, const std::string& tag, bool withCountry) {
    const long newest = m_Version[tag == "fr" ? 0 : 1].load();
    const long v = VersionOf(t->Translate("Greeting"), tag);
    if (v < 0 || v > newest) {
      Complain(tag + " Greeting: '" + Text(t->Translate("Greeting")) + "'");
      return;
    }
    for (int j = 0; j < kKeys; ++j) {
      const std::string key = "K" + std::to_string(j);
      if (VersionOf(t->Translate(key.c_str()), tag, "-" + std::to_string(j)) !=
          v) {
        Complain(tag + " " + key + " not of version " + std::to_string(v));
      }
    }
    char buf[32];
    if (!t->ButtonTranslate(buf, sizeof buf, "OK") ||
        VersionOf(buf, "ok-" + tag) != v) {
      Complain(tag + " button: '" + std::string(buf) + "'");
    }
    if (withCountry &&
        std::strcmp(t->Translate("Only") ?: "", "only-frca") != 0) {
      Complain("fr-CA Only");
    }
    if (t->Translate("Absent") != nullptr) Complain("Absent found");
  }

  void CheckBundle(CRyXlate* t, const std::string& tag) {
    const std::string got = Text(t->Translate("Greeting"));
    if (got != tag + "-1" && !(m_Rescanned.load() && got == tag + "-2")) {
      Complain("bundle " + tag + ": '" + got + "'");
    }
  }

  void Worker(int index, Clock::time_point end) {
    std::minstd_rand rng(static_cast<unsigned>(index) * 7919u + 1u);
    std::vector<HeldTranslator> held(3);
    Xlate record;
    record.m_AppName = "Bun";
    record.m_LocaleName = "de";
    char args[] = "a\0b";
    record.m_Args = args;
    record.m_ArgCount = 2;
    long ops = 0;
    for (;
         ops < kMostOperationsPerWorker && Clock::now() < end && !m_Bad.load();
         ++ops) {
      switch (rng() % 9) {
        case 0: {
          const auto t =
              ryx::XlateRef::Adopt(CRyXlate::GetLanguage("App", "fr", nullptr));
          CheckDictionary(t.get(), "fr", false);
          break;
        }
        case 1: {
          const auto t =
              ryx::XlateRef::Adopt(CRyXlate_GetLanguage("App", "de", ""));
          CheckDictionary(t.get(), "de", false);
          break;
        }
        case 2: {
          const auto t =
              ryx::XlateRef::Adopt(CRyXlate::GetBundle("App", "fr-CA"));
          CheckDictionary(t.get(), "fr", true);
          const ryx::XlateRef another = t;  // AddRef, and Release at once

          break;
        }
        case 3: {
          // English fallback.
          const auto t =
              ryx::XlateRef::Adopt(CRyXlate::GetLanguage("App", "it", nullptr));
          if (std::strcmp(t->Translate("Greeting") ?: "", "en-static") != 0)
            Complain("fallback");
          break;
        }
        case 4: {
          static const char* const kLocales[][2] = {{"fr-CA", "bfr"},
                                                    {"de-CH", "bde"},
                                                    {"", "ben"},
                                                    {"en-US", "ben"},
                                                    {"pt", "ben"}};
          const auto& pick = kLocales[rng() % 5];
          const auto t =
              ryx::XlateRef::Adopt(CRyXlate::GetBundle("Bun", pick[0]));
          CheckBundle(t.get(), pick[1]);
          break;
        }
        case 5: {
          // Keep a translator across rebuilds and flushes; it must not change.
          HeldTranslator& h = held[rng() % held.size()];
          if (h.t) {
            const char* now = h.t->Translate("Greeting");
            if (h.greeting != Text(now) || h.t->getInc() != h.inc) {
              Complain("a held translator changed");
            }
            h.t.reset();
          } else {
            h.t = ryx::XlateRef::Adopt(
                (rng() & 1) ? CRyXlate::GetLanguage("App", "de", nullptr)
                            : CRyXlate::GetBundle("Bun", "fr"));
            const char* g = h.t->Translate("Greeting");
            h.greeting = Text(g);
            h.inc = h.t->getInc();
          }
          break;
        }
        case 6: {
          if (rng() % 16 == 0) record.m_Resolved = false;
          const std::string got = CRyXlate::Format(&record, "Msg");
          if (got != "Datei1 a in b" &&
              !(m_Rescanned.load() && got == "Datei2 a in b")) {
            Complain("Format: '" + got + "'");
          }
          break;
        }
        case 7: {
          char buf[64];
          CRyXlate::Insert(buf, sizeof buf, "File %0 in %1", "a", "b", "c");
          if (std::strcmp(buf, "File a in b (c)") != 0) Complain("Insert");
          const char* list[] = {"5", "3"};
          CRyXlate::FormatMessage(buf, sizeof buf, "{1} of {0}", 2, list);
          if (std::strcmp(buf, "3 of 5") != 0) Complain("FormatMessage");
          CRyXlate::InsertVariable(buf, sizeof buf, "%s:2 x %d:1", "y", 7);
          if (std::strcmp(buf, "7 x y") != 0)
            Complain(std::string("InsertVariable: ") + buf);
          break;
        }
        default: {
          char buf[64];
          FormatB(buf, sizeof buf, "%d:2 on %s:1 %.1f:3", "d", 7, 2.5);
          if (std::strcmp(buf, "7 on d 2.5") != 0)
            Complain(std::string("InsertVariableVA: ") + buf);
          break;
        }
      }
    }
    // The held translators go with `held`; the record's is given back here.
    if (record.m_Translator != nullptr) record.m_Translator->Release();
    m_Operations.fetch_add(ops);
  }

  static void FormatB(char* buf, size_t size, const char* templ, ...) {
    va_list args;
    va_start(args, templ);
    CRyXlate::InsertVariableVA(buf, size, templ, args);
    va_end(args);
  }

  // One round: the workers, the rewriter, the flusher and, in the first
  // round, the rescan, all for `seconds`.
  void Round(double seconds, bool rescan) {
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int i = 0; i < kWorkers; ++i)
      threads.emplace_back([this, i, end] { Worker(i, end); });
    threads.emplace_back([this, end] {
      for (long n = 0; Clock::now() < end && !m_Bad.load(); ++n) {
        const int which = static_cast<int>(n % 2);
        const long v = m_Version[which].load() + 1;
        m_Version[which].store(v);  // announced before any reader can see it
        Rewrite(which == 0 ? "FR" : "DE", v);
        m_Rewrites.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
    threads.emplace_back([this, end] {
      while (Clock::now() < end && !m_Bad.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        CRyXlate::FreeCache();
        m_Flushes.fetch_add(1);
      }
    });
    if (rescan) {
      threads.emplace_back([this, seconds] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds / 3));
        // Announced first: from now on either catalogue may answer.
        m_Rescanned.store(true);
        if (!CRyXlate::SetResourceDirectory(
                m_Tree.Path("resources2").c_str())) {
          Complain("the rescan was refused");
        }
      });
    }
    for (std::thread& t : threads) t.join();
  }

  TempTree m_Tree;
  std::atomic<long> m_Version[2] = {{0}, {0}};
  std::atomic<bool> m_Rescanned{false};
  std::atomic<bool> m_Bad{false};
  std::atomic<long> m_Operations{0};
  std::atomic<long> m_Rewrites{0};
  std::atomic<long> m_Flushes{0};
  std::mutex m_ProblemsLock;
  std::vector<std::string> m_Problems;
};

TEST_F(StressTest, ManyThreadsWhileFilesChangeAndCachesEmpty) {
  const double seconds = RoundSeconds();
  Round(seconds, true);
  CRyXlate::FreeCache();
  const long long afterFirst = ryx::test::HeapBytesInUse();
  const long opsFirst = m_Operations.load();
  const long rewritesFirst = m_Rewrites.load();
  const int64_t builtFirst = TranslatorsBuilt();
  Round(seconds, false);
  CRyXlate::FreeCache();
  const long long afterSecond = ryx::test::HeapBytesInUse();
  const long rewritesSecond = m_Rewrites.load() - rewritesFirst;

  for (const std::string& p : m_Problems) ADD_FAILURE() << p;
  std::printf(
      "stress: %d worker threads + rewriter + flusher + rescan; %ld operations "
      "(%ld in round 2), %ld file rewrites, %ld cache flushes, %lld dictionary "
      "translators built (%lld in round 2); heap %lld -> %lld bytes\n",
      kWorkers, m_Operations.load(), m_Operations.load() - opsFirst,
      m_Rewrites.load(), m_Flushes.load(),
      static_cast<long long>(TranslatorsBuilt()),
      static_cast<long long>(TranslatorsBuilt() - builtFirst), afterFirst,
      afterSecond);
  EXPECT_GT(m_Operations.load(), 0);
  EXPECT_GT(rewritesSecond, 0);
  // With the caches empty, what round two may leave behind is the pool's copy
  // of the texts of each new file version (seven short texts, well under a
  // kilobyte) and the log's buffers. Every rewrite makes at least one new
  // translator, and one kept alive by a lost reference holds more than that.
  if (afterFirst >= 0 && afterSecond >= 0) {
    const long long growth = afterSecond - afterFirst;
    const long long allowed = 1024 * 1024 + 1024LL * rewritesSecond;
    EXPECT_LT(growth, allowed) << "the heap grew by " << growth << " bytes";
  }
}

}  // namespace
