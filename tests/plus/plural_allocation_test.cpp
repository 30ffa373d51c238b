// SPDX-License-Identifier: Apache-2.0
// After the first use of a language, plural selection allocates nothing:
// neither with operator new nor with malloc (ICU allocates with malloc).
// The first uses happen before counting; then every path is counted: a hit
// at the explicit form, at the category, at [other] after a missing
// category, at the plain key, a repeated miss, and the same through a
// FallbackTranslator.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RyXlatePlus.h"
#include "malloc_counter.h"
#include "plus_resources.h"
#include "support/allocation_hook.h"

namespace {

using ryx::test::AllocationScope;

struct Path {
  const char* what;
  std::function<const char*()> lookup;
};

TEST(PluralAllocationTest, NoAllocationAfterTheFirstUseOfALanguage) {
  ryx::XlateRef pl = ryx::test::PlusBundle("App", "pl");
  ryx::XlateRef ar = ryx::test::PlusBundle("App", "ar");
  ryx::XlateRef de = ryx::test::PlusBundle("App", "de");
  const ryx::FallbackTranslator viewer("Viewer", "ach");
  const std::string longKey = ryx::test::LongPluralKey();
  ryx::XlateRef enUs = ryx::test::PlusBundle("App", "en_US");
  const Path paths[] = {
      {"category", [&] { return ryx::TranslatePlural(pl.get(), "files", 22); }},
      {"explicit", [&] { return ryx::TranslatePlural(ar.get(), "files", 0); }},
      {"other after a missing category",
       [&] { return ryx::TranslatePlural(ar.get(), "files", 1); }},
      {"plain key", [&] { return ryx::TranslatePlural(de.get(), "files", 3); }},
      {"repeated miss",
       [&] { return ryx::TranslatePlural(de.get(), "absent", 3); }},
      {"200-byte key",
       [&] {
         static const std::string key(200, 'k');
         return ryx::TranslatePlural(enUs.get(), key.c_str(), 5);
       }},
      {"category name",
       [&] {
         return ryx::PluralCategoryName(
             ryx::SelectPluralCategory("ru", "", 21));
       }},
      {"fallback plural",
       [&] { return viewer.TranslatePlural("find_match_count", 3); }},
      {"fallback key",
       [&] { return viewer.Translate("find_entire_word_label"); }},
  };
  for (const Path& path : paths) {
    path.lookup();  // first use: rules read, misses logged once
    path.lookup();
    std::size_t news =
        ryx::test::AllocationsDuring(AllocationScope::kThisThread, [&] {
          for (int i = 0; i < 10; ++i) path.lookup();
        });
    std::size_t mallocs = ryx::test::MallocsDuring([&] {
      for (int i = 0; i < 10; ++i) path.lookup();
    });
    EXPECT_EQ(news, 0u) << path.what;
    EXPECT_EQ(mallocs, 0u) << path.what;
  }
  // A key beyond the stack buffer is built on the heap: the counters see it.
  EXPECT_GT(ryx::test::MallocsDuring(
                [&] { ryx::TranslatePlural(enUs.get(), longKey.c_str(), 5); }),
            0u);
}

}  // namespace
