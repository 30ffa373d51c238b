// SPDX-License-Identifier: Apache-2.0
// The hashed key types and the process-wide interned keys.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bundle/char_ptr_hash_set.h"
#include "bundle/char_ptr_with_hash.h"
#include "bundle/interned_keys.h"
#include "support/stored_order.h"

namespace {

using Sensitive = CharPtrWithHash<true, '\0'>;
using Insensitive = CharPtrWithHash<false, '\0'>;

TEST(CharPtrWithHashTest, SdbmHashOfKnownTexts) {
  EXPECT_EQ(Sensitive("abc").hashValue(), 417419622498ull);
  EXPECT_EQ(Insensitive("abc").hashValue(), 417419622498ull);
  EXPECT_EQ(Insensitive("ABC").hashValue(), 417419622498ull);
  EXPECT_NE(Sensitive("ABC").hashValue(), 417419622498ull);
  EXPECT_EQ(Sensitive("").hashValue(), 0u);
  EXPECT_EQ(Sensitive(nullptr).hashValue(), 0u);
  // Wraps around in 64 bits rather than saturating.
  const std::string longText(64, '\xFF');
  uint64_t h = 0;
  for (unsigned char c : longText) h = h * 65599u + c;
  EXPECT_EQ(Sensitive(longText.c_str()).hashValue(), h);
}

// The plain byte loop the hash is defined by.
uint64_t ByteWiseSdbm(const std::string& text, bool foldCase) {
  uint64_t h = 0;
  for (unsigned char c : text) {
    if (foldCase && c >= 'A' && c <= 'Z') c += 0x20;
    h = h * 65599u + c;
  }
  return h;
}

TEST(CharPtrWithHashTest, HashEqualsTheByteWiseLoopAtEveryLength) {
  // Every length 0..64 covers each remainder of the four-byte steps; the
  // bytes are drawn from all non-NUL values, with letters of both cases
  // (and their neighbours '@', '[', '`', '{') weighted up.
  std::mt19937_64 random(20261222);
  const std::string edges = "@AZ[`az{";
  for (std::size_t length = 0; length <= 64; ++length) {
    for (int sample = 0; sample < 200; ++sample) {
      std::string text(length, ' ');
      for (char& c : text) {
        const uint64_t r = random();
        c = (r & 3) == 0 ? edges[(r >> 2) % edges.size()]
                         : static_cast<char>(1 + (r >> 2) % 255);
      }
      ASSERT_EQ(Sensitive::Hash(text.c_str()), ByteWiseSdbm(text, false))
          << "length " << length;
      ASSERT_EQ(Insensitive::Hash(text.c_str()), ByteWiseSdbm(text, true))
          << "length " << length;
    }
  }
}

TEST(CharPtrWithHashTest, OnlyAsciiLettersAreFolded) {
  // "É" and "é" in UTF-8 differ in their second byte, which is not folded.
  EXPECT_NE(Insensitive("\xC3\x89").hashValue(),
            Insensitive("\xC3\xA9").hashValue());
  EXPECT_FALSE(
      Insensitive::equal()(Insensitive("\xC3\x89"), Insensitive("\xC3\xA9")));
  // '[' (0x5B) and '@' (0x40) lie just outside 'A'..'Z'.
  EXPECT_NE(Insensitive("[@").hashValue(), Insensitive("{`").hashValue());
}

TEST(CharPtrWithHashTest, EqualityComparesHashesBeforeTexts) {
  const Insensitive::equal eq;
  EXPECT_TRUE(eq(Insensitive("Greeting"), Insensitive("GREETING")));
  EXPECT_FALSE(
      Sensitive::equal()(Sensitive("Greeting"), Sensitive("GREETING")));
  // Equal texts with a different stored hash are not equal: the hash decides
  // first.
  EXPECT_FALSE(eq(Insensitive("abc"), Insensitive("abc", 1)));
  // Equal stored hashes with different texts are told apart by the texts.
  EXPECT_FALSE(eq(Insensitive("abc", 7), Insensitive("xyz", 7)));
  EXPECT_FALSE(eq(Insensitive(nullptr), Insensitive("")));
  EXPECT_TRUE(eq(Insensitive(nullptr), Insensitive(nullptr)));
}

TEST(CharPtrWithHashTest, ExtendBuildsTheHashOfALongerPrefix) {
  const char* text = "fr-CA-x";
  uint64_t h = 0;
  for (std::size_t i = 0; i < std::strlen(text); ++i) {
    EXPECT_EQ(h, Insensitive(std::string(text, i).c_str()).hashValue()) << i;
    h = Insensitive::Extend(h, static_cast<unsigned char>(text[i]));
  }
  EXPECT_EQ(h, Insensitive("FR-ca-X").hashValue());
}

TEST(CharPtrHashSetTest, KeepsOneCopyOfEachTextAndFindsItByLength) {
  // Run under LeakSanitizer, a text not freed with the set is reported.
  CharPtrHashSet<true, '\0'> set;
  auto placed = [](const char* text, std::size_t length) {
    return PlacedText{text, length,
                      CharPtrTextHash<true>::OfText(text, length)};
  };
  std::string source = "one";
  const char* one = set.Intern(placed(source.c_str(), 3));
  EXPECT_NE(one, source.c_str());
  source = "two";
  EXPECT_STREQ(one, "one");
  EXPECT_EQ(set.Intern(placed("one", 3)), one);
  set.Intern(placed("two", 3));
  set.Intern(placed("One", 3));
  EXPECT_EQ(set.size(), 3u);
  EXPECT_STREQ(set.Find(placed("One", 3)), "One");
  EXPECT_EQ(set.Find(placed("ONE", 3)), nullptr);
  // Only the given bytes count: a prefix or a longer text is another text.
  EXPECT_EQ(set.Find(placed("onerous", 2)), nullptr);
  EXPECT_EQ(set.Find(placed("onerous", 3)), one);
  EXPECT_EQ(set.Find(placed("onerous", 4)), nullptr);
}

// `text` with its ASCII letters in lower case.
std::string Folded(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Interning tries the text stored after the one interned last before it
// searches; either way a text gets the copy its first spelling got, and only
// new texts are stored.
class InternOrderTest : public testing::TestWithParam<
                            std::tuple<ryx::test::StoredOrderCase, bool>> {
 protected:
  void TearDown() override { ryx::internal::TryNextInternedKey(true); }

  // Runs the case through `intern` (a text to its interned copy): every
  // answer holds the text's bytes (or, with `caseSensitive` false, its first
  // spelling) and is the copy that spelling got first.
  template <class Intern>
  static void ExpectFirstCopies(const ryx::test::StoredOrderCase& c,
                                bool caseSensitive, Intern intern) {
    std::map<std::string, const char*> copies;  // by the folded text
    auto ask = [&](const std::string& text) {
      const char* got = intern(text);
      const auto [at, isNew] =
          copies.emplace(caseSensitive ? text : Folded(text), got);
      if (isNew) {
        EXPECT_EQ(text, got);
      } else {
        EXPECT_EQ(got, at->second) << text;
      }
    };
    for (const std::string& text : c.stored) ask(text);
    for (const std::string& text : c.asked) ask(text);
  }
};

TEST_P(InternOrderTest, ASetGivesEachTextTheCopyItGotFirst) {
  // Not a structured binding: the lambdas below capture it.
  const ryx::test::StoredOrderCase& c = std::get<0>(GetParam());
  const bool tryNext = std::get<1>(GetParam());
  auto placed = [](const std::string& text) {
    return PlacedText{text.c_str(), text.size(),
                      CharPtrTextHash<true>::OfText(text.c_str(), text.size())};
  };
  CharPtrHashSet<true, '\0'> sensitive;
  ExpectFirstCopies(c, true, [&](const std::string& text) {
    return sensitive.Intern(placed(text), tryNext);
  });
  CharPtrHashSet<false, '\0'> insensitive;
  ExpectFirstCopies(c, false, [&](const std::string& text) {
    return insensitive.Intern(placed(text), tryNext);
  });
  std::map<std::string, int> distinct, folded;
  for (const auto* texts : {&c.stored, &c.asked}) {
    for (const std::string& text : *texts) {
      distinct[text];
      folded[Folded(text)];
    }
  }
  EXPECT_EQ(sensitive.size(), distinct.size());
  EXPECT_EQ(insensitive.size(), folded.size());
}

TEST_P(InternOrderTest, TheInternedKeysGiveEachKeyTheCopyItGotFirst) {
  const auto& [c, tryNext] = GetParam();
  ryx::internal::TryNextInternedKey(tryNext);
  // Keys of their own among the process's interned keys.
  const std::string prefix =
      std::string(c.name) + (tryNext ? "/next/" : "/search/");
  ExpectFirstCopies(c, true, [&](const std::string& text) {
    const char* key = getCachedKey((prefix + text).c_str());
    EXPECT_EQ(key, prefix + text);
    return key + prefix.size();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InternOrderTest,
    testing::Combine(testing::ValuesIn(ryx::test::StoredOrderCases()),
                     testing::Bool()),
    ryx::test::StoredOrderTestName);

TEST(InternedKeysTest, OneCopyPerDistinctTextForTheProcess) {
  std::string text = "Greeting";
  const char* first = getCachedKey(text.c_str());
  EXPECT_NE(first, text.c_str());
  EXPECT_STREQ(first, "Greeting");
  text = "changed";  // the interned copy does not depend on the argument
  EXPECT_STREQ(first, "Greeting");
  EXPECT_EQ(getCachedKey("Greeting"), first);
  const char* other = getCachedKey("GREETING");  // case-sensitive
  EXPECT_NE(other, first);
  EXPECT_STREQ(other, "GREETING");
  EXPECT_STREQ(getCachedKey(""), "");
}

TEST(InternedKeysTest, ConcurrentInterningAgreesOnOneCopy) {
  constexpr int kThreads = 8;
  constexpr int kKeys = 200;
  std::vector<std::vector<const char*>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &seen] {
      for (int k = 0; k < kKeys; ++k) {
        seen[t].push_back(getCachedKey(("key" + std::to_string(k)).c_str()));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t], seen[0]);
}

}  // namespace
