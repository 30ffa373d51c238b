// SPDX-License-Identifier: Apache-2.0
// Storing into a dictionary and into the string pool: one search each, with
// the first spelling of a key kept and equal texts stored once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/string_pool.h"
#include "support/stored_order.h"

namespace {

using Stored = std::vector<std::pair<std::string, std::string>>;

// The entries in the case-insensitive order of their keys (the table itself
// has no order).
template <class Table>
Stored Contents(const Table& dictionary) {
  Stored stored;
  for (const auto& [key, text] : dictionary) stored.emplace_back(key, text);
  std::sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) {
    return StringILess()(a.first, b.first);
  });
  return stored;
}

struct StoreCase {
  const char* name;
  Stored puts;      // in order
  Stored expected;  // spelling and text, in the keys' order
};

class StoreEntryTest : public testing::TestWithParam<StoreCase> {};

TEST_P(StoreEntryTest, KeepsTheFirstSpellingAndTheLastText) {
  Dictionary dictionary;
  std::vector<std::string> texts;  // outlive the dictionary's pointers
  texts.reserve(GetParam().puts.size());
  for (const auto& [key, text] : GetParam().puts) {
    texts.push_back(text);
    StoreEntry(dictionary, std::string(key), texts.back().c_str());
  }
  EXPECT_EQ(Contents(dictionary), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreEntryTest,
    testing::Values(
        StoreCase{"Single", {{"Key", "v"}}, {{"Key", "v"}}},
        StoreCase{"OtherSpellingReplacesTheText",
                  {{"title", "1"}, {"TITLE", "2"}, {"Title", "3"}},
                  {{"title", "3"}}},
        // New keys before, between and after the present ones; a replaced
        // key at the front, in the middle and at the end.
        StoreCase{
            "EveryPosition",
            {{"m", "1"},
             {"c", "2"},
             {"x", "3"},
             {"A", "4"},
             {"Z", "5"},
             {"C", "6"},
             {"M", "7"},
             {"X", "8"},
             {"a", "9"},
             {"z", "10"}},
            {{"A", "9"}, {"c", "6"}, {"m", "7"}, {"x", "8"}, {"Z", "10"}}},
        StoreCase{"PrefixesAreDistinctKeys",
                  {{"ab", "1"}, {"a", "2"}, {"abc", "3"}, {"AB", "4"}},
                  {{"a", "2"}, {"ab", "4"}, {"abc", "3"}}},
        // Only 'A' to 'Z' fold: "K{" sorts as "k{", after "k[" and "k_";
        // the two spellings of an accented letter stay two keys.
        StoreCase{"OnlyAsciiLettersFold",
                  {{"k[", "1"},
                   {"k_", "2"},
                   {"K{", "3"},
                   {"\xC3\x89", "4"},
                   {"\xC3\xA9", "5"}},
                  {{"k[", "1"},
                   {"k_", "2"},
                   {"K{", "3"},
                   {"\xC3\x89", "4"},
                   {"\xC3\xA9", "5"}}}),
    [](const testing::TestParamInfo<StoreCase>& p) { return p.param.name; });

TEST(StoreEntryTest, ManyKeysInRandomOrderMatchTheMapsOwnInsertion) {
  std::mt19937 random(7);
  std::vector<std::string> keys;
  for (int i = 0; i < 2000; ++i) {
    std::string key = "sect" + std::to_string(random() % 50) + ".k" +
                      std::to_string(random() % 700);
    for (char& c : key) {
      if (random() % 2)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    keys.push_back(key);
  }
  Dictionary stored;
  Dictionary::Map reference;  // keyed by views of `keys`
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const char* text = keys[i].c_str();
    StoreEntry(stored, std::string(keys[i]), text);
    const auto [at, inserted] = reference.emplace(keys[i], text);
    if (!inserted) at->second = text;
  }
  EXPECT_EQ(Contents(stored), Contents(reference));
}

TEST(StringPoolTest, EqualTextsShareOneCopy) {
  CpaLockGuard guard(CRealRyXlate::c_TableLock);
  EXPECT_EQ(getStringFromPool(nullptr), nullptr);
  EXPECT_EQ(getStringFromPool(""), getStringFromPool(std::string().c_str()));
  std::vector<std::string> texts;
  for (int i = 0; i < 500; ++i)
    texts.push_back("text " + std::to_string((i * 7919) % 500));
  const std::size_t pooledBefore = g_StringPool.size();
  std::vector<const char*> first;
  for (const std::string& text : texts)
    first.push_back(getStringFromPool(text.c_str()));
  EXPECT_EQ(g_StringPool.size(),
            pooledBefore + 500);  // each distinct text once
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_NE(first[i], texts[i].c_str());
    EXPECT_STREQ(first[i], texts[i].c_str());
    // Asked again, with another copy of the same characters.
    EXPECT_EQ(getStringFromPool(std::string(texts[i]).c_str()), first[i]);
  }
  // Texts that differ only in case are different texts.
  EXPECT_NE(getStringFromPool("Text 1"), getStringFromPool("text 1"));
  EXPECT_EQ(g_StringPool.size(), pooledBefore + 501);
}

// The pool tries the text stored after the one it handed out last before
// it searches; either way a text gets the copy it got first.
class StringPoolOrderTest : public testing::TestWithParam<
                                std::tuple<ryx::test::StoredOrderCase, bool>> {
 protected:
  void TearDown() override { ryx::internal::TryNextPooledText(true); }
};

TEST_P(StringPoolOrderTest, EveryTextGetsTheCopyItGotFirst) {
  const auto& [c, tryNext] = GetParam();
  ryx::internal::TryNextPooledText(tryNext);
  // Texts of their own in this process's pool.
  const std::string prefix =
      std::string(c.name) + (tryNext ? "/next/" : "/search/");
  CpaLockGuard guard(CRealRyXlate::c_TableLock);
  std::map<std::string, const char*> copies;
  for (const std::string& text : c.stored) {
    copies.emplace(text, getStringFromPool(prefix + text));
  }
  const std::size_t pooledBefore = g_StringPool.size();
  std::size_t added = 0;
  for (const std::string& text : c.asked) {
    const char* got = getStringFromPool(prefix + text);
    ASSERT_STREQ(got, (prefix + text).c_str());
    const auto [at, isNew] = copies.emplace(text, got);
    if (isNew) {
      ++added;
    } else {
      ASSERT_EQ(got, at->second) << text;
    }
  }
  EXPECT_EQ(g_StringPool.size(), pooledBefore + added);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StringPoolOrderTest,
    testing::Combine(testing::ValuesIn(ryx::test::StoredOrderCases()),
                     testing::Bool()),
    ryx::test::StoredOrderTestName);

TEST(DictionaryStoreTest, FindsEveryKeyInAnyCase) {
  Dictionary dictionary;
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) {
    keys.push_back("settings.network.section" + std::to_string(i % 13) +
                   ".proxyHost" + std::to_string(i));
  }
  for (const std::string& key : keys) StoreEntry(dictionary, key, key.c_str());
  ASSERT_EQ(dictionary.size(), keys.size());
  for (const std::string& key : keys) {
    std::string upper = key;
    for (char& c : upper)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto found = dictionary.find(std::string_view(upper));
    ASSERT_NE(found, dictionary.end()) << key;
    EXPECT_EQ(found->first, key);
    EXPECT_EQ(dictionary.find(upper.c_str()), found);
  }
  EXPECT_EQ(dictionary.find(std::string_view("settings.network")),
            dictionary.end());
}

}  // namespace
