// SPDX-License-Identifier: Apache-2.0
// A lookup that finds its key allocates nothing, whatever the key's length
// or spelling; nor does asking again for a key already known to be missing.
//
// The allocation hook (support/allocation_hook.h) counts the allocations of
// every thread made while a lookup runs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dictionary/real_xlate.h"
#include "dictionary_fixture.h"
#include "support/allocation_hook.h"

namespace {

using ryx::test::AllocationScope;
using ryx::test::BuildTranslator;
using ryx::test::DictionaryTest;

// Longer than any short-string buffer, so a temporary key would allocate.
constexpr const char kKey[] = "Application.Settings.Dialog.Title";
constexpr const char kOtherSpelling[] = "APPLICATION.settings.DIALOG.title";
constexpr const char kButton[] = "Application.Settings.Dialog.Cancel";
constexpr const char kDirectory[] = "Application.Settings.Images";
constexpr const char kMissing[] = "Application.Settings.Dialog.Nothing";

// One lookup on the French translator of the test below; true when it gave
// the expected result.
struct LookupCase {
  const char* name;
  bool (*lookup)(CRealRyXlate& x);
};

bool TextHit(CRealRyXlate& x) {
  const char* text = x.Translate(kKey);
  return text != nullptr && std::strcmp(text, "Titre") == 0;
}
bool TextHitOtherCase(CRealRyXlate& x) {
  const char* text = x.Translate(kOtherSpelling);
  return text != nullptr && std::strcmp(text, "Titre") == 0;
}
bool ButtonHit(CRealRyXlate& x) {
  const char* text = x.ButtonTranslate(kButton);
  return text != nullptr && std::strcmp(text, "Annuler") == 0;
}
bool DirectoryHit(CRealRyXlate& x) {
  const char* text = x.getDirectory(kDirectory);
  return text != nullptr && std::strcmp(text, "/img/fr") == 0;
}
bool BufferTextHit(CRealRyXlate& x) {
  char buffer[32];
  return x.Translate(buffer, sizeof buffer, kOtherSpelling, "dflt") &&
         std::strcmp(buffer, "Titre") == 0;
}
bool BufferButtonHit(CRealRyXlate& x) {
  char buffer[32];
  return x.ButtonTranslate(buffer, sizeof buffer, kButton) &&
         std::strcmp(buffer, "Annuler") == 0;
}
bool BufferDirectoryHit(CRealRyXlate& x) {
  char buffer[32];
  return x.getDirectory(buffer, sizeof buffer, kDirectory) &&
         std::strcmp(buffer, "/img/fr") == 0;
}
bool PromptHit(CRealRyXlate& x) {
  char buffer[32];
  return x.PromptTranslate(buffer, sizeof buffer, kKey, nullptr) &&
         std::strcmp(buffer, "Titre:") == 0;
}
bool KnownMiss(CRealRyXlate& x) {
  char buffer[32];
  return x.Translate(kMissing) == nullptr &&
         !x.Translate(buffer, sizeof buffer, kMissing, "dflt") &&
         std::strcmp(buffer, "dflt") == 0;
}

class HitAllocationTest : public DictionaryTest,
                          public testing::WithParamInterface<LookupCase> {};

TEST_P(HitAllocationTest, AllocatesNothing) {
  WriteLang("FR/MyApp.lang",
            std::string("Name fr\nPrompt Suffix  :\nDirectory ") + kDirectory +
                " /img/fr\n\nKey " + kKey + "\nValue Titre\nButton " + kButton +
                "\nLabel Annuler\n");
  const auto x = BuildTranslator("MyApp", "fr", nullptr);
  ASSERT_TRUE(x->m_Loaded);
  // Fix the translator's state first: a miss is remembered (and logged) the
  // first time it is asked for.
  EXPECT_EQ(x->Translate(kMissing), nullptr);
  const std::string logBefore = Log();

  bool ok = false;
  const std::size_t allocations = ryx::test::AllocationsDuring(
      AllocationScope::kEveryThread, [&] { ok = GetParam().lookup(*x); });

  EXPECT_TRUE(ok);
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(Log(), logBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, HitAllocationTest,
    testing::Values(LookupCase{"Text", TextHit},
                    LookupCase{"TextOtherCase", TextHitOtherCase},
                    LookupCase{"Button", ButtonHit},
                    LookupCase{"Directory", DirectoryHit},
                    LookupCase{"BufferText", BufferTextHit},
                    LookupCase{"BufferButton", BufferButtonHit},
                    LookupCase{"BufferDirectory", BufferDirectoryHit},
                    LookupCase{"Prompt", PromptHit},
                    LookupCase{"KnownMiss", KnownMiss}),
    [](const testing::TestParamInfo<LookupCase>& p) { return p.param.name; });

}  // namespace
