// SPDX-License-Identifier: Apache-2.0
// Allocation failures while the cache builds or rebuilds a translator.
//
// The allocation hook (support/allocation_hook.h) makes the N-th allocation
// of any thread from a chosen moment throw std::bad_alloc; the suite steps N
// through every allocation of a lookup. After each failure the table lock must
// be free and the table must hold only live translators (ASan checks the
// memory).
#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>
#include <thread>

#include "dictionary/real_xlate.h"
#include "dictionary/translator_cache.h"
#include "dictionary_fixture.h"
#include "support/allocation_hook.h"

namespace {

using ryx::test::AllocationFailed;
using ryx::test::AllocationScope;
using ryx::test::DictionaryTest;
using ryx::test::SetModificationTime;

constexpr long kMaxSteps = 200000;

// Whether another thread can take the table lock (it is recursive, so this
// thread could take it even while holding it).
bool TableLockIsFree() {
  bool free = false;
  std::thread([&free] {
    if (CRealRyXlate::c_TableLock.try_lock()) {
      free = true;
      CRealRyXlate::c_TableLock.unlock();
    }
  }).join();
  return free;
}

// Runs one lookup with the `step`-th allocation failing (0 is the first).
// Returns the translator, or null when the lookup threw.
ryx::XlateRef LookUpFailingAt(long step, const char* language) {
  ryx::test::ArmAllocationFailure(static_cast<std::size_t>(step) + 1,
                                  AllocationScope::kEveryThread);
  ryx::XlateRef x;
  try {
    x = ryx::XlateRef::Adopt(CRyXlate_GetLanguage("MyApp", language, nullptr));
  } catch (const std::bad_alloc&) {
  }
  ryx::test::DisarmAllocations();
  return x;
}

auto& Table() { return CRealRyXlateCache::c_Table().m_Table; }

class CacheFailureTest : public DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    g_LogFile = false;  // a failing log stream would only add noise
    m_File =
        WriteLang("FR/MyApp.lang", "Name fr\n\nKey Greeting\nValue Bonjour\n");
    WriteLang("EN/MyApp.lang", "Name en\n\nKey Greeting\nValue Hello\n");
  }
  std::string m_File;
};

TEST_F(CacheFailureTest, AFailedFirstBuildLeavesTheTableUnchanged) {
  long step = 0;
  for (; step < kMaxSteps; ++step) {
    ryx::XlateRef x = LookUpFailingAt(step, "fr");
    ASSERT_TRUE(TableLockIsFree()) << "step " << step;
    if (!x) {
      EXPECT_TRUE(Table().empty()) << "step " << step;
    } else {
      ASSERT_EQ(Table().size(), 1u);
      EXPECT_EQ(Table().begin()->second.get(), x.get());
      EXPECT_EQ(ReferenceCount(*static_cast<CRealRyXlate*>(x.get())), 2);
      x.reset();
    }
    CRealRyXlate::ReleaseCache();
    if (!AllocationFailed())
      break;  // the lookup ran out of allocations to fail
  }
  EXPECT_LT(step, kMaxSteps);
  EXPECT_GT(step, 0);
}

TEST_F(CacheFailureTest, AFailedEnglishFallBackLeavesTheTableUnchanged) {
  for (long step = 0; step < kMaxSteps; ++step) {
    ryx::XlateRef x = LookUpFailingAt(step, "de");
    ASSERT_TRUE(TableLockIsFree()) << "step " << step;
    for (const auto& entry : Table()) EXPECT_EQ(entry.first, "MyApp|EN");
    x.reset();
    CRealRyXlate::ReleaseCache();
    if (!AllocationFailed()) break;
  }
}

TEST_F(CacheFailureTest, AFailedRebuildKeepsTheOldTranslatorInTheEntry) {
  const auto original =
      ryx::XlateRef::Adopt(CRyXlate_GetLanguage("MyApp", "fr", nullptr));
  long step = 0;
  for (; step < kMaxSteps; ++step) {
    CRealRyXlate* before = Table().begin()->second.get();
    const int64_t countBefore = ReferenceCount(*before);
    const char* textBefore = before->Translate("Greeting");
    SetModificationTime(m_File, 1000000000 + step);  // dirty for every entry
    const ryx::XlateRef x = LookUpFailingAt(step, "fr");
    ASSERT_TRUE(TableLockIsFree()) << "step " << step;
    ASSERT_EQ(Table().size(), 1u);
    CRealRyXlate* after = Table().begin()->second.get();
    if (!x) {
      // The entry still holds the old translator, with the table's reference.
      EXPECT_EQ(after, before) << "step " << step;
      EXPECT_EQ(ReferenceCount(*before), countBefore);
      EXPECT_EQ(before->Translate("Greeting"), textBefore);
    } else {
      EXPECT_NE(after, before);
      EXPECT_EQ(after, x.get());
      EXPECT_EQ(ReferenceCount(*after), 2);
    }
    if (!AllocationFailed()) break;
  }
  EXPECT_LT(step, kMaxSteps);
  // The first translator went out of the table but is still ours to use.
  EXPECT_EQ(ReferenceCount(*static_cast<CRealRyXlate*>(original.get())), 1);
  EXPECT_STREQ(original->Translate("Greeting"), "Bonjour");
}

TEST_F(CacheFailureTest, AFailedRebuildOfGoneFilesLeavesTheOldEntryOrNone) {
  const auto original =
      ryx::XlateRef::Adopt(CRyXlate_GetLanguage("MyApp", "fr", nullptr));
  std::remove(m_File.c_str());  // every rebuild now finds no French file
  long step = 0;
  for (; step < kMaxSteps; ++step) {
    const ryx::XlateRef x = LookUpFailingAt(step, "fr");
    ASSERT_TRUE(TableLockIsFree()) << "step " << step;
    const auto french = Table().find("MyApp|fr");
    if (!x) {
      // Either the rebuild failed and the entry still holds the first
      // translator with the table's reference, or the entry went and the
      // English lookup failed.
      if (french != Table().end()) {
        EXPECT_EQ(french->second.get(), original.get()) << "step " << step;
        EXPECT_EQ(ReferenceCount(*static_cast<CRealRyXlate*>(original.get())),
                  2);
      }
    } else {
      EXPECT_EQ(french, Table().end()) << "step " << step;
      EXPECT_STREQ(x->getISO(), "EN");
    }
    if (!AllocationFailed()) break;
  }
  EXPECT_LT(step, kMaxSteps);
  EXPECT_GT(step, 0);
  EXPECT_EQ(ReferenceCount(*static_cast<CRealRyXlate*>(original.get())), 1);
  EXPECT_STREQ(original->Translate("Greeting"), "Bonjour");
}

}  // namespace
