// SPDX-License-Identifier: Apache-2.0
// What the dictionary cache keeps: one translator for each distinct country
// asked for, until CRyXlate::FreeCache gives them back. The heap cost per
// translator is printed for the reliability notes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "dictionary/real_xlate.h"
#include "heap_usage.h"
#include "support/temp_tree.h"

namespace {

// Looks `country` up for MyApp in French; the translator's serial number.
int64_t Lookup(const std::string& country) {
  const auto t = ryx::XlateRef::Adopt(
      CRyXlate_GetLanguage("MyApp", "fr", country.c_str()));
  if (!t) return -1;
  const char* text = t->Translate("Greeting");
  const int64_t inc =
      text != nullptr && std::string(text) == "Bonjour" ? t->getInc() : -1;
  return inc;
}

TEST(CacheMemoryTest, EachDistinctCountryKeepsOneTranslatorUntilFreeCache) {
  if (ryx::test::HeapBytesInUse() < 0)
    GTEST_SKIP() << "the heap cannot be measured";
  ryx::test::TempTree tree;
  FixDictionaryBase(tree.Root(), tree.MakeDir("Language"));
  std::string file = "Name fr\n\nKey Greeting\nValue Bonjour\n";
  for (int i = 0; i < 8; ++i) {
    file += "Key K" + std::to_string(i) + "\nValue Texte " + std::to_string(i) +
            "\n";
  }
  tree.WriteFile("Language/FR/MyApp.lang", file);
  std::vector<std::string> countries;
  for (char a = 'A'; a <= 'Z'; ++a) {
    for (char b = 'A'; b <= 'Z'; ++b) countries.push_back(std::string{a, b});
  }
  // The pooled texts and the cache's own structures are made by the first one.
  ASSERT_GT(Lookup("ZZ"), 0);
  CRyXlate::FreeCache();
  const long long empty = ryx::test::HeapBytesInUse();

  std::vector<int64_t> serials;
  for (const std::string& country : countries)
    serials.push_back(Lookup(country));
  const long long full = ryx::test::HeapBytesInUse();
  // Asked again, every country gets its cached translator and costs nothing.
  for (std::size_t i = 0; i < countries.size(); ++i) {
    ASSERT_GT(serials[i], 0) << countries[i];
    EXPECT_EQ(Lookup(countries[i]), serials[i]) << countries[i];
  }
  EXPECT_EQ(ryx::test::HeapBytesInUse(), full);

  CRyXlate::FreeCache();
  const long long freed = ryx::test::HeapBytesInUse();
  const double perTranslator =
      static_cast<double>(full - empty) / static_cast<double>(countries.size());
  std::printf(
      "%zu countries: %.0f bytes per cached translator; %lld bytes left after "
      "FreeCache\n",
      countries.size(), perTranslator, freed - empty);
  EXPECT_GT(perTranslator, 0.0);
  // FreeCache gives every translator back; at most the table's own buckets
  // stay.
  EXPECT_LT(freed - empty, (full - empty) / 20);
}

}  // namespace
