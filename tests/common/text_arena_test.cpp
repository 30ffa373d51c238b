// SPDX-License-Identifier: Apache-2.0
// TextArena: copies that stay put while the arena lives, across shared
// blocks, texts with blocks of their own, given-back bytes and moves.
#include "common/text_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(TextArenaTest, CopiesStayPutAndWholeAcrossBlocksAndMoves) {
  ryx::TextArena arena;
  // Enough small texts to fill several shared blocks, a text with a NUL byte
  // inside, an empty one, and texts too long to share a block.
  std::vector<std::string> texts;
  for (int i = 0; i < 20000; ++i) texts.push_back("text " + std::to_string(i));
  texts.push_back(std::string("in\0side", 7));
  texts.push_back("");
  texts.push_back(std::string(70000, 'x'));
  texts.push_back(std::string(300000, 'y'));
  texts.push_back("after the long ones");
  std::vector<const char*> copies;
  for (const std::string& text : texts) {
    const char* copy = arena.Store(text);
    EXPECT_NE(copy, text.data());
    copies.push_back(copy);
  }
  ryx::TextArena moved(std::move(arena));
  ryx::TextArena assigned;
  assigned = std::move(moved);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(std::string_view(copies[i], texts[i].size()), texts[i]) << i;
    ASSERT_EQ(copies[i][texts[i].size()], 0) << i;
  }
  // The moved-from arena is empty and usable.
  EXPECT_STREQ(arena.Store("again"), "again");  // NOLINT: reused after move
}

TEST(TextArenaTest, BytesGivenBackAreReusedOnlyForTheLatestSharedText) {
  ryx::TextArena arena;
  const char* kept = arena.Store("kept");
  const char* latest = arena.Store("latest");
  arena.TakeBack(latest);
  EXPECT_EQ(arena.Store("reused"), latest);
  EXPECT_STREQ(kept, "kept");
  // A text with a block of its own is not given back into the shared block.
  const char* own = arena.Store(std::string(100000, 'z'));
  arena.TakeBack(own);
  const char* next = arena.Store("next");
  EXPECT_NE(next, own);
  EXPECT_EQ(std::string(own, 3), "zzz");
  EXPECT_STREQ(next, "next");
}

}  // namespace
