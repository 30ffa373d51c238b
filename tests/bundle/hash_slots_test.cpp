// SPDX-License-Identifier: Apache-2.0
// The open-addressing slots under the bundle tables and the interned keys:
// searches across runs of equal hashes and the end of the array, growth,
// reserve, and the table built on them.
#include "bundle/hash_slots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bundle/interned_keys.h"
#include "bundle/translation_table.h"

namespace {

struct TextTraits {
  static constexpr unsigned kFullEighths = 6;
  static const char* KeyOf(const char* text) { return text; }
  static bool Equal(const char* key, const char* text) {
    return std::strcmp(key, text) == 0;
  }
};
using TextSlots = HashSlots<const char*, TextTraits>;

TEST(HashSlotsTest, EmptySlotsFindNothingAndTakePrefetches) {
  const TextSlots slots;
  EXPECT_EQ(slots.size(), 0u);
  EXPECT_EQ(slots.slotCount(), 0u);
  EXPECT_EQ(slots.Find(0, "a"), nullptr);
  slots.Prefetch(~uint64_t{0});
  slots.PrefetchKey(~uint64_t{0});
}

TEST(HashSlotsTest, EqualHashesAndTheEndOfTheArrayThroughGrowth) {
  // Texts that share a hash are told apart by their text; hashes of the last
  // slots make their runs wrap to the first ones; and every entry is found
  // again after each growth, which places them by the stored hashes.
  const std::vector<uint64_t> hashes = {~uint64_t{0}, ~uint64_t{0} - 1, 0, 7,
                                        uint64_t{1} << 40};
  std::vector<std::string> texts;
  for (int i = 0; i < 600; ++i) texts.push_back("t" + std::to_string(i));
  TextSlots slots;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const uint64_t hash = hashes[i % hashes.size()];
    ASSERT_EQ(slots.Find(hash, texts[i].c_str()), nullptr) << i;
    slots.PrefetchKey(hash);
    const auto* added = slots.Add(hash, texts[i].c_str());
    EXPECT_EQ(added->entry, texts[i].c_str());
    EXPECT_EQ(added->hash, hash);
    ASSERT_LE(slots.size() * 4, slots.slotCount() * 3) << i;
    for (std::size_t j = 0; j <= i; j += 37) {
      const auto* found =
          slots.Find(hashes[j % hashes.size()], texts[j].c_str());
      ASSERT_NE(found, nullptr) << i << " " << j;
      EXPECT_EQ(found->entry, texts[j].c_str());
    }
  }
  EXPECT_EQ(slots.size(), texts.size());
  // The same text under another hash is not there.
  EXPECT_EQ(slots.Find(3, texts[0].c_str()), nullptr);
  std::size_t held = 0;
  for (std::size_t i = 0; i < slots.slotCount(); ++i) {
    held += slots.slots()[i].entry != nullptr;
  }
  EXPECT_EQ(held, texts.size());
}

TEST(HashSlotsTest, ReservedRoomIsFilledWithoutMovingAndMovesTakeTheSlots) {
  std::vector<std::string> texts;
  for (int i = 0; i < 1000; ++i) texts.push_back(std::to_string(i));
  TextSlots slots;
  slots.reserve(texts.size());
  const auto* before = slots.slots();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    slots.Add(i * 0x9E3779B97F4A7C15u, texts[i].c_str());
  }
  EXPECT_EQ(slots.slots(), before);
  slots.reserve(10);  // never shrinks
  EXPECT_EQ(slots.slots(), before);

  TextSlots moved(std::move(slots));
  EXPECT_EQ(slots.size(), 0u);  // NOLINT: the moved-from state is empty
  EXPECT_EQ(slots.Find(0, texts[0].c_str()), nullptr);
  EXPECT_EQ(moved.slots(), before);
  EXPECT_NE(moved.Find(999 * 0x9E3779B97F4A7C15u, "999"), nullptr);
}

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
