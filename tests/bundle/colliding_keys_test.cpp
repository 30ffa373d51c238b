// SPDX-License-Identifier: Apache-2.0
// Keys that share one hash value must not crowd one bucket of the bundle
// side's containers, and the containers' placement must agree with the keys'
// case rules.
//
// The work of an insert or a lookup is the number of keys it meets at its
// place, so the largest number of keys that share one place bounds it: with
// the keys' own hash values as placement, 8,192 colliding keys share one
// place. A node-based container's place is its bucket; a flat one's is the
// group its hash value's low or high bits pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bundle/char_ptr_hash_set.h"
#include "bundle/char_ptr_with_hash.h"
#include "bundle/interned_keys.h"
#include "bundle/properties_reader.h"
#include "bundle/seeded_key_hash.h"
#include "bundle/translation_table.h"
#include "support/temp_tree.h"

namespace {

using ryx::test::TempTree;

// Far above the longest bucket that 8,192 keys placed at random over at
// least 8,192 buckets make (about 7), far below 8,192.
constexpr std::size_t kLongestBucket = 16;

// 2^13 texts of thirteen 20-byte blocks; the two blocks share one sdbm
// value, so all the texts do, in both key flavours.
std::vector<std::string> CollidingKeys() {
  const char* blocks[] = {"aeabcabbcaaabaabcabd", "gaaaaeaaaddcabcaacaa"};
  std::vector<std::string> keys;
  for (unsigned i = 0; i < (1u << 13); ++i) {
    std::string key;
    for (unsigned b = 0; b < 13; ++b) key += blocks[(i >> b) & 1];
    keys.push_back(key);
  }
  return keys;
}

// The largest number of `keys` whose placement by `hash` shares its low 13
// bits or its high 13 bits: 8,192 places, as many as the keys.
template <class Hash, class ToKey>
std::size_t LongestShare(const std::vector<std::string>& keys, const Hash& hash,
                         ToKey toKey) {
  std::map<uint64_t, std::size_t> low;
  std::map<uint64_t, std::size_t> high;
  std::size_t longest = 0;
  for (const std::string& key : keys) {
    const uint64_t h = hash(toKey(key));
    longest = std::max({longest, ++low[h & 0x1FFF], ++high[h >> 51]});
  }
  return longest;
}

std::string Upper(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

TEST(CollidingKeysTest, TheFixtureKeysShareOneHashValue) {
  const std::vector<std::string> keys = CollidingKeys();
  for (const std::string& key : keys) {
    ASSERT_EQ((CharPtrWithHash<true, '\0'>::Hash(key.c_str())),
              (CharPtrWithHash<true, '\0'>::Hash(keys[0].c_str())));
    ASSERT_EQ(TranslationKey::Hash(key.c_str()),
              TranslationKey::Hash(keys[0].c_str()));
  }
}

TEST(CollidingKeysTest, AFileOfThemSpreadsOverTheTableAndTheInternedKeys) {
  const std::vector<std::string> keys = CollidingKeys();
  TempTree tree;
  std::string content;
  for (std::size_t i = 0; i < keys.size(); ++i)
    content += keys[i] + "=" + std::to_string(i) + "\n";
  const std::string path = tree.WriteFile("App_fr.properties", content);
  TranslationTable table;
  ASSERT_TRUE(readConfigFile(path.c_str(), table));
  ASSERT_EQ(table.size(), keys.size());
  EXPECT_LE(
      LongestShare(keys, TableKeyHash(),
                   [](const std::string& k) { return TableKey(k.c_str()); }),
      kLongestBucket);
  // The same answers as ever, in any case and through either kind of lookup.
  for (std::size_t i = 0; i < keys.size(); i += 97) {
    const auto byKey = table.find(TranslationKey(Upper(keys[i]).c_str()));
    ASSERT_NE(byKey, table.end());
    EXPECT_EQ(byKey->second, std::to_string(i));
    const auto byProbe = table.find(TranslationProbe(keys[i].c_str()));
    EXPECT_EQ(byProbe, byKey);
  }
  EXPECT_LE(LongestShare(keys, CharPtrTextHash<true>(),
                         [](const std::string& k) { return k.c_str(); }),
            kLongestBucket);
}

TEST(CollidingKeysTest, MissingKeysSpreadOverTheSetOfReportedKeys) {
  const std::vector<std::string> keys = CollidingKeys();
  MissingKeySet missing;
  for (const std::string& key : keys)
    missing.insert(TranslationKey(getCachedKey(key.c_str())));
  ASSERT_EQ(missing.size(), keys.size());
  EXPECT_LE(LongestShare(
                keys, missing.hash_function(),
                [](const std::string& k) { return TranslationKey(k.c_str()); }),
            kLongestBucket);
  for (const std::string& key : keys) {
    EXPECT_NE(missing.find(TranslationProbe(Upper(key).c_str())),
              missing.end());
  }
}

// Every length takes its own path through the hash (short, one word, two
// words that may overlap, sixteen-byte steps): each must fold case the way
// the keys compare, and a probe must land where its key does.
TEST(SeededKeyHashTest, PlacementFollowsTheKeysCaseRules) {
  const std::string letters = "aBcDeFgHiJkLmNoPqRsTuVwXyZ0123456789-_.@[`{";
  const SeededKeyHash<TranslationKey> folded;
  const SeededKeyHash<CharPtrWithHash<true, '\0'>> exact;
  for (std::size_t length = 0; length <= letters.size(); ++length) {
    const std::string text = letters.substr(0, length);
    const std::string upper = Upper(text);
    const TranslationKey key(text.c_str());
    EXPECT_EQ(folded(key), folded(TranslationKey(upper.c_str()))) << text;
    EXPECT_EQ(folded(key), folded(TranslationProbe(upper.c_str()))) << text;
    EXPECT_EQ(exact(CharPtrWithHash<true, '\0'>(text.c_str())),
              exact(SeededKeyProbe<true>(text.c_str())))
        << text;
    if (upper != text) {
      EXPECT_NE(exact(CharPtrWithHash<true, '\0'>(text.c_str())),
                exact(CharPtrWithHash<true, '\0'>(upper.c_str())))
          << text;
    }
  }
  // '@', '[', '`' and '{' sit beside the letters and are not folded.
  EXPECT_NE(folded(TranslationKey("@[`{")), folded(TranslationKey("`{@[")));
  EXPECT_NE(folded(TranslationKey("x@")), folded(TranslationKey("x`")));
}

}  // namespace
