// SPDX-License-Identifier: Apache-2.0
// Allocation failure: only std::bad_alloc may leave the library, with every
// lock released and every shared structure still usable.
//
// Each operation below runs once for every allocation it makes: the Nth run
// fails the Nth allocation of the test thread (support/allocation_hook.h),
// from 1 until the operation completes without reaching the armed allocation.
// After every failed run the state is checked, and a fresh thread must take
// every shared lock and get the right answers from every kind of lookup within
// a deadline (a held lock would hang it: the test then stops the process).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "bundle/interned_keys.h"
#include "bundle/xlate_manager.h"
#include "common/cpa_lock.h"
#include "common/diagnostics_log.h"
#include "common/resource_root.h"
#include "dictionary/real_xlate.h"
#include "support/allocation_hook.h"
#include "support/temp_tree.h"
#include "support/text.h"

namespace {

using ryx::test::AllocationScope;
using ryx::test::ArmAllocationFailure;
using ryx::test::DisarmAllocations;
using ryx::test::TempTree;

using ryx::test::Text;

// The tree every test reads: dictionary files for App in EN, FR and FR-CA,
// bundles of Bun in de, en and fr_CA, and a second resource directory.
class Tree {
 public:
  Tree() {
    m_Tree.WriteFile(
        "Language/EN/App.lang",
        "Name English\n\nKey Greeting\nValue Hello\nButton OK\nLabel OK\n");
    m_Tree.WriteFile(
        "Language/FR/(Common).lang",
        "Name Francais\nPrompt Suffix :\n\nKey Common\nValue commun\n");
    m_Tree.WriteFile(
        "Language/FR/App.lang",
        "Charset UTF-8\nDirectory Images /img\n\nKey Greeting\nValue Bonjour\n"
        "Key Msg\nValue Fichier %0\n& dans %1\nButton OK\nLabel D'accord\n");
    m_Tree.WriteFile("Language/FR-CA/(Common).lang",
                     "Direction LTR\n\nKey Common\nValue commun-ca\n");
    m_Tree.WriteFile("Language/FR-CA/App.lang",
                     "Long Name Canadien\n\nKey Greeting\nValue Allo\n");
    m_Tree.WriteFile("resources/Bun_de.properties",
                     "Greeting=Hallo\nMsg=Datei {0} in {1}\n");
    m_Tree.WriteFile("resources/Bun_en.properties", "Greeting=Hello\n");
    m_Tree.WriteFile("resources/Bun_fr_CA.properties", "Greeting=Allo\\nCA\n");
    m_Tree.WriteFile("resources2/Bun_de.properties",
                     "Greeting=Hallo2\nMsg=Datei2 {0} in {1}\n");
    m_Tree.WriteFile("resources2/Bun_en.properties", "Greeting=Hello2\n");
    g_root = m_Tree.Root();  // the bundle side's log goes below it too
    // The dictionary base is fixed in-process: no search at the first lookup.
    FixDictionaryBase(m_Tree.Root(), m_Tree.Path("Language"));
    m_Published =
        CRyXlate::SetResourceDirectory(m_Tree.Path("resources").c_str());
  }
  std::string Path(const std::string& relative) const {
    return m_Tree.Path(relative);
  }
  bool Published() const { return m_Published; }

 private:
  TempTree m_Tree;
  bool m_Published = false;
};

Tree& TheTree() {
  static Tree* tree = new Tree();  // lives as long as the process
  return *tree;
}

// The answers of every kind of lookup, "" when all are right.
std::string WrongAnswers(const char* secondBundle = nullptr) {
  std::string wrong;
  auto expect = [&](const std::string& what, const std::string& got,
                    const std::string& want) {
    if (got != want)
      wrong += what + ": got '" + got + "' want '" + want + "'\n";
  };
  {
    const auto t =
        ryx::XlateRef::Adopt(CRyXlate::GetLanguage("App", "fr", "CA"));
    expect("dict Greeting", Text(t->Translate("Greeting")), "Allo");
    expect("dict Common", Text(t->Translate("Common")), "commun-ca");
    expect("dict Msg", Text(t->Translate("Msg")), "Fichier %0 dans %1");
    expect("dict button", Text(t->ButtonTranslate("OK")), "D'accord");
    expect("dict directory", Text(t->getDirectory("Images")), "/img");
    char buf[64];
    t->PromptTranslate(buf, sizeof buf, "Greeting", nullptr);
    expect("dict prompt", buf, "Allo:");
  }
  {
    const auto t = ryx::XlateRef::Adopt(
        CRyXlate::GetLanguage("App", "de", nullptr));  // English fallback
    expect("dict fallback", Text(t->Translate("Greeting")), "Hello");
  }
  const std::string de = secondBundle ? secondBundle : "Hallo";
  {
    const auto t = ryx::XlateRef::Adopt(CRyXlate::GetBundle("Bun", "de-AT"));
    std::string got = Text(t->Translate("Greeting"));
    if (got != "Hallo" && got != de) expect("bundle de-AT", got, de);
  }
  {
    const auto t = ryx::XlateRef::Adopt(CRyXlate::GetBundle("Bun", "fr-CA"));
    if (secondBundle == nullptr)
      expect("bundle fr-CA", Text(t->Translate("Greeting")), "Allo\nCA");
  }
  {
    Xlate record;
    record.m_AppName = "Bun";
    record.m_LocaleName = "de";
    char args[] = "a\0b";
    record.m_Args = args;
    record.m_ArgCount = 2;
    std::string got = CRyXlate::Format(&record, "Msg");
    if (got != "Datei a in b" && !(secondBundle && got == "Datei2 a in b")) {
      expect("Format", got, "Datei a in b");
    }
    if (record.m_Translator != nullptr) record.m_Translator->Release();
  }
  return wrong;
}

// Takes every lock that has a global name, from this thread.
std::string HeldLocks() {
  std::string held;
  auto probe = [&](CpaLock& lock, const char* name) {
    if (lock.try_lock()) {
      lock.unlock();
    } else {
      held += std::string(name) + " is still held\n";
    }
  };
  probe(CRealRyXlate::c_TableLock, "c_TableLock");
  probe(g_LogLock, "g_LogLock");
  probe(s_keys_lock, "s_keys_lock");
  return held;
}

// Runs the next calls on a new thread; a thread that does not finish within
// the deadline is blocked on a lock left held, and the process stops.
void ExpectAnotherThreadCarriesOn(const std::string& where,
                                  const char* secondBundle = nullptr) {
  std::promise<std::string> promise;
  std::future<std::string> result = promise.get_future();
  std::thread next([&promise, secondBundle] {
    std::string problems;
    try {
      problems = HeldLocks() + WrongAnswers(secondBundle);
    } catch (const std::exception& e) {
      problems = std::string("exception: ") + e.what();
    }
    promise.set_value(problems);
  });
  if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    std::fprintf(stderr, "%s: the next call from another thread is blocked\n",
                 where.c_str());
    std::fflush(stderr);
    std::_Exit(3);
  }
  next.join();
  EXPECT_EQ(result.get(), "") << where;
}

// Runs `operation` failing its 1st, 2nd, ... allocation until it completes;
// returns the number of failure points tried.
size_t ForEveryFailurePoint(
    const char* name, const std::function<void()>& operation,
    const std::function<void()>& beforeEach = [] {}) {
  size_t points = 0;
  for (size_t nth = 1;; ++nth) {
    beforeEach();
    ArmAllocationFailure(nth, AllocationScope::kThisThread);
    bool threw = false;
    try {
      operation();
    } catch (const std::bad_alloc&) {
      threw = true;
    } catch (const std::exception& e) {
      DisarmAllocations();
      ADD_FAILURE() << name << ": allocation " << nth << " let " << e.what()
                    << " out";
      return points;
    }
    const bool failed = ryx::test::AllocationFailed();
    DisarmAllocations();
    if (!failed) break;  // the operation made fewer than nth allocations
    ++points;
    // A failed allocation that did not come out as bad_alloc was absorbed;
    // the operation has checked that its answers were still right.
    (void)threw;
    ExpectAnotherThreadCarriesOn(std::string(name) + " failing allocation " +
                                 std::to_string(nth));
    if (::testing::Test::HasFailure()) return points;
  }
  std::printf("alloc_failure: %s: %zu failure points\n", name, points);
  EXPECT_GT(points, 0u) << name << " made no allocation";
  return points;
}

void Expect(const std::string& got, const std::string& want, const char* what) {
  if (got != want)
    throw std::logic_error(std::string(what) + ": got '" + got + "'");
}

class AllocFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TheTree().Published());
    ASSERT_EQ(WrongAnswers(), "");  // warm every cache once
  }
  // Nothing but the pooled texts stays behind: a translator still alive at
  // exit is a leak.
  void TearDown() override { CRyXlate::FreeCache(); }
};

TEST_F(AllocFailureTest, CachedLookupsOfEveryKind) {
  size_t n = 0;
  ForEveryFailurePoint("cached lookups", [&] {
    ++n;
    const auto dict =
        ryx::XlateRef::Adopt(CRyXlate::GetLanguage("App", "fr", "CA"));
    Expect(Text(dict->Translate("Greeting")), "Allo", "dict");
    char buf[16];
    dict->Translate(buf, sizeof buf, "Common", nullptr);
    Expect(buf, "commun-ca", "dict buffer");
    // A key not found is remembered and logged once: new each time.
    const std::string missing = "missing-" + std::to_string(n);
    Expect(Text(dict->Translate(missing.c_str())), "(null)", "dict missing");
    const auto bundle = ryx::XlateRef::Adopt(
        CRyXlate::GetBundle("Bun", ("de-X" + std::to_string(n)).c_str()));
    Expect(Text(bundle->Translate("Greeting")), "Hallo", "bundle");
    Expect(Text(bundle->Translate(missing.c_str())), "(null)",
           "bundle missing");
    { const ryx::XlateRef another = bundle; }  // AddRef, then Release
  });
}

TEST_F(AllocFailureTest, DictionaryTranslatorConstruction) {
  ForEveryFailurePoint("dictionary construction", [] {
    CRyXlate::FreeCache();
    const auto t =
        ryx::XlateRef::Adopt(CRyXlate::GetLanguage("App", "fr", "CA"));
    Expect(Text(t->Translate("Msg")), "Fichier %0 dans %1", "built");
    const auto fallback =
        ryx::XlateRef::Adopt(CRyXlate_GetLanguage("App", "it", nullptr));
    Expect(Text(fallback->Translate("Greeting")), "Hello", "fallback");
  });
}

TEST_F(AllocFailureTest, DictionaryRebuildOfAChangedFile) {
  long stamp = 1000000;
  const std::string changed = TheTree().Path("Language/FR-CA/App.lang");
  ForEveryFailurePoint(
      "dictionary rebuild",
      [] {
        const auto t =
            ryx::XlateRef::Adopt(CRyXlate::GetLanguage("App", "fr", "CA"));
        Expect(Text(t->Translate("Greeting")), "Allo", "rebuilt");
      },
      [&] { ryx::test::SetModificationTime(changed, ++stamp); });
}

TEST_F(AllocFailureTest, BundleScanAndFirstFileRead) {
  // A fresh catalogue each time, made current for the duration of one run,
  // so that its file is read anew by the first lookup.
  const std::string dir = TheTree().Path("resources2");
  ForEveryFailurePoint("bundle scan and file read", [&] {
    std::unique_ptr<XlateManager> manager = BuildXlateManager(dir.c_str());
    struct Swap {
      XlateManager* previous;
      explicit Swap(XlateManager* m) : previous(ExchangeXlateManager(m)) {}
      ~Swap() { PublishXlateManager(previous); }
    } swap(manager.get());
    const auto t = ryx::XlateRef::Adopt(CRyXlate::GetBundle("Bun", "de"));
    Expect(Text(t->Translate("Greeting")), "Hallo2", "second tree");
    const auto en = ryx::XlateRef::Adopt(CRyXlate::GetBundle("Bun", ""));
    Expect(Text(en->Translate("Greeting")), "Hello2", "default from en");
  });
}

TEST_F(AllocFailureTest, FormatAndInserts) {
  ForEveryFailurePoint("format and inserts", [] {
    Xlate record;
    record.m_AppName = "Bun";
    record.m_LocaleName = "de";
    char args[] = "one\0two\0three";
    record.m_Args = args;
    record.m_ArgCount = 3;
    record.m_PrefixKey = true;
    struct Release {
      Xlate& r;
      ~Release() {
        if (r.m_Translator) r.m_Translator->Release();
      }
    } release{record};
    Expect(CRyXlate::Format(&record, "Msg"), "[Msg] Datei one in two (three)",
           "Format");

    // The caller's buffer stays as it was when a message cannot be built.
    char buf[64];
    std::memset(buf, '#', sizeof buf);
    try {
      CRyXlate::Insert(buf, sizeof buf, "File %0 in %1", "a.txt", "/tmp", "x");
    } catch (const std::bad_alloc&) {
      for (char c : buf) {
        if (c != '#')
          throw std::logic_error("Insert wrote into the buffer and threw");
      }
      throw;
    }
    Expect(buf, "File a.txt in /tmp (x)", "Insert");
    const std::string strings[] = {"5", "3"};
    CRyXlate::FormatMessage(buf, sizeof buf, "{1} of {0}", 2, strings);
    Expect(buf, "3 of 5", "FormatMessage");
    CRyXlate::InsertVariable(buf, sizeof buf, "%s:2 files on %d:1", "disk", 7);
    Expect(buf, "7 files on disk", "InsertVariable");
  });
}

void CallInsertVariableVA(char* buf, size_t size, const char* templ, ...) {
  va_list args;
  va_start(args, templ);
  CRyXlate::InsertVariableVA(buf, size, templ, args);
  va_end(args);
}

TEST_F(AllocFailureTest, TypedInsertsWithArgumentList) {
  ForEveryFailurePoint("typed inserts va_list", [] {
    char buf[64];
    CallInsertVariableVA(buf, sizeof buf, "%d:2 files on %s:1, %.3f:3 kg",
                         "disk", 7, 2.5);
    Expect(buf, "7 files on disk, 2.500 kg", "InsertVariableVA");
  });
}

// A scan publishes a catalogue once per process, so each failure point runs
// in a child process of its own.
TEST_F(AllocFailureTest, RescanThroughSetResourceDirectory) {
  const std::string dir = TheTree().Path("resources2");
  size_t points = 0;
  for (size_t nth = 1;; ++nth) {
    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ArmAllocationFailure(nth, AllocationScope::kThisThread);
      bool threw = false;
      bool result = false;
      try {
        result = CRyXlate::SetResourceDirectory(dir.c_str());
      } catch (const std::bad_alloc&) {
        threw = true;
      } catch (...) {
        std::_Exit(4);
      }
      const bool failed = ryx::test::AllocationFailed();
      DisarmAllocations();
      if (!failed) std::_Exit(result ? 0 : 5);
      (void)threw;
      ExpectAnotherThreadCarriesOn(
          "rescan failing allocation " + std::to_string(nth), "Hallo2");
      std::_Exit(::testing::Test::HasFailure() ? 6 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child died at allocation " << nth;
    const int code = WEXITSTATUS(status);
    if (code == 0) break;
    ASSERT_EQ(code, 1) << "allocation " << nth << " of the rescan";
    ++points;
  }
  std::printf("alloc_failure: rescan: %zu failure points\n", points);
  EXPECT_GT(points, 0u);
}

}  // namespace
