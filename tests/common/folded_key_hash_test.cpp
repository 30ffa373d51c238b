// The seeded hash of the case-insensitive tables: texts equal but for ASCII
// case hash alike at every length (the eight-byte folding and the long keys
// hashed in pieces included), other texts apart, and the seed matters.
#include "common/folded_key_hash.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace {

using ryx::FoldedHash;

// Every length from 0 to past two pieces of the long-key path, with the
// letters of one spelling upper-cased in the other.
TEST(FoldedKeyHashTest, TextsEqualButForAsciiCaseHashAlike) {
  const uint64_t seed = 0x1234567890abcdefu;
  std::string lower;
  for (std::size_t length = 0; length <= 600; ++length) {
    std::string upper = lower;
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    }
    ASSERT_EQ(FoldedHash(lower, seed), FoldedHash(upper, seed)) << length;
    lower += static_cast<char>("abcxyz.09_[`{@"[length % 14]);
  }
}

TEST(FoldedKeyHashTest, OnlyAsciiLettersFold) {
  const uint64_t seed = 42;
  const char* pairs[][2] = {
      {"k[", "k{"},                  // '[' is not 'A' to 'Z' shifted
      {"k@", "k`"},                  // nor are the neighbours of the letters
      {"\xC3\x89", "\xC3\xA9"},      // two spellings of an accented letter
      {"key", "key "},               // length counts
  };
  for (const auto& pair : pairs) {
    EXPECT_NE(FoldedHash(pair[0], seed), FoldedHash(pair[1], seed)) << pair[0];
  }
  // A NUL byte is a byte like any other.
  EXPECT_NE(FoldedHash(std::string_view("a\0b", 3), seed), FoldedHash("a", seed));
}

TEST(FoldedKeyHashTest, DistinctKeysAndSeedsGiveDistinctValues) {
  std::unordered_set<uint64_t> values;
  for (int i = 0; i < 20000; ++i) {
    values.insert(FoldedHash("settings.section" + std::to_string(i % 97) + ".key" +
                                 std::to_string(i),
                             7));
  }
  EXPECT_EQ(values.size(), 20000u);
  EXPECT_NE(FoldedHash("settings.network.proxyHost", 1),
            FoldedHash("settings.network.proxyHost", 2));
  // The table's function object uses one seed for the life of the process.
  ryx::FoldedKeyHash hash;
  EXPECT_EQ(hash("Title"), hash("TITLE"));
  EXPECT_EQ(hash("Title"), hash(std::string("title")));
}

}  // namespace
