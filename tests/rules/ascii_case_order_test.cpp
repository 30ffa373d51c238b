// SPDX-License-Identifier: Apache-2.0
// The ASCII case-insensitive order (the order of dictionary keys): eight
// bytes at a time, and always the order of a byte-by-byte comparison of
// ASCII-folded bytes, whichever form the two texts come in.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "rules/ascii_case.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// The reference: NUL-terminated texts compared one folded byte at a time.
int ByteWiseCompare(const char* a, const char* b) {
  const auto* p = reinterpret_cast<const unsigned char*>(a);
  const auto* q = reinterpret_cast<const unsigned char*>(b);
  for (;; ++p, ++q) {
    const int difference = ryx::AsciiLower(*p) - ryx::AsciiLower(*q);
    if (difference != 0 || *p == 0) return difference;
  }
}

TEST(AsciiCaseOrderTest, FoldsOnlyAsciiLettersInAWord) {
  std::string all(256, 0);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  for (std::size_t at = 0; at < all.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, all.data() + at, 8);
    const uint64_t folded = ryx::internal::FoldAsciiWord(word);
    for (int k = 0; k < 8; ++k) {
      const auto c = static_cast<unsigned char>(all[at + k]);
      EXPECT_EQ(static_cast<unsigned char>(folded >> (8 * k)),
                ryx::AsciiLower(c))
          << int(c);
    }
  }
}

TEST(AsciiCaseOrderTest, AgreesWithTheByteWiseComparisonOnRandomPairs) {
  // Pairs share a prefix of random length, spelled in random case, so the
  // first difference falls at every offset of a word; the bytes around the
  // letters ('@', '[', '`', '{'), high bytes and NUL bytes are drawn often.
  std::mt19937_64 random(42);
  const std::string alphabet = std::string("aAzZ@[`{\x80\xC3\xFF.-_0") + '\0';
  auto pick = [&] { return alphabet[random() % alphabet.size()]; };
  for (int sample = 0; sample < 200000; ++sample) {
    const std::size_t prefix = random() % 40;
    std::string a;
    std::string b;
    for (std::size_t i = 0; i < prefix; ++i) {
      const char c = pick();
      a += c;
      b += (random() % 2 && c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20)
                                                  : c;
    }
    for (std::size_t i = random() % 12; i > 0; --i) a += pick();
    for (std::size_t i = random() % 12; i > 0; --i) b += pick();
    const int expected = Sign(ByteWiseCompare(a.c_str(), b.c_str()));
    ASSERT_EQ(Sign(ryx::AsciiCaseCompare(a.c_str(), b.c_str())), expected);
    ASSERT_EQ(Sign(ryx::internal::AsciiCaseOrder(a.data(), a.size(), b.data(),
                                                 b.size())),
              expected)
        << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
    const StringILess less;
    ASSERT_EQ(less(a, b), expected < 0);
    ASSERT_EQ(less(b, a), expected > 0);
    // A C string or a string_view of one ends at its first NUL, as does the
    // byte-wise comparison.
    const std::string_view aText(a.c_str());
    ASSERT_EQ(less(aText, b), expected < 0);
    ASSERT_EQ(less(b, aText), expected > 0);
    ASSERT_EQ(less(a.c_str(), b), expected < 0);
    ASSERT_EQ(less(b, a.c_str()), expected > 0);
  }
}

}  // namespace
