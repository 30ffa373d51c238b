// SPDX-License-Identifier: Apache-2.0
// The translation table of a bundle file: one entry per key in any ASCII
// case, the first spelling kept, the last text winning, growth and copies.
#include "bundle/translation_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "bundle/interned_keys.h"

namespace {

using Entries = std::map<std::string, std::string>;

Entries AsEntries(const TranslationTable& table) {
  Entries entries;
  for (const auto& entry : table) {
    EXPECT_TRUE(
        entries.emplace(entry.first.text(), entry.second.c_str()).second)
        << "visited twice: " << entry.first.text();
  }
  return entries;
}

TEST(TranslationTableTest, EmptyOneEntryReplacedValuesGrowthAndCopies) {
  TranslationTable table;
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.begin(), table.end());
  EXPECT_EQ(table.find(TranslationProbe("k")), table.end());
  EXPECT_EQ(table.find(TranslationKey(nullptr)), table.end());

  table.Store(getCachedKey("Key"), "one");
  EXPECT_EQ(AsEntries(table), (Entries{{"Key", "one"}}));
  // Another spelling replaces the text and keeps the first spelling; an empty
  // text is a text.
  table.Store(getCachedKey("KEY"), "two");
  table.Store(getCachedKey("key"), "");
  ASSERT_EQ(table.size(), 1u);
  const auto found = table.find(TranslationKey("kEy"));
  ASSERT_NE(found, table.end());
  EXPECT_STREQ(found->first.text(), "Key");
  EXPECT_EQ(found->second, "");

  // Growth from a table that reserved nothing, and a copy with its own texts.
  Entries expected{{"Key", ""}};
  for (int i = 0; i < 3000; ++i) {
    const std::string key = "k." + std::to_string(i);
    const std::string text = "v" + std::to_string(i);
    table.Store(getCachedKey(key.c_str()), text);
    expected[key] = text;
  }
  EXPECT_EQ(AsEntries(table), expected);
  TranslationTable copy(table);
  table = TranslationTable();
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(AsEntries(copy), expected);
  EXPECT_NE(copy.find(TranslationProbe("K.2999")), copy.end());
}

}  // namespace
