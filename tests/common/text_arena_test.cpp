// SPDX-License-Identifier: Apache-2.0
// TextArena: copies that stay put while the arena lives, across shared
// blocks, texts with blocks of their own, given-back bytes and moves.
#include "common/text_arena.h"

#include <gtest/gtest.h>

#include <map>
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

TEST(TextArenaTest, EachTextLeadsToTheOneStoredAfterItInItsBlock) {
  ryx::TextArena arena;
  // Shared blocks filled to their ends, an empty text, and texts with
  // blocks of their own.
  std::vector<std::string> texts;
  for (int i = 0; i < 30000; ++i) {
    texts.push_back("text " + std::to_string(i) + std::string(i % 40, '+'));
    if (i == 100) texts.push_back("");
    if (i == 200 || i == 201) texts.push_back(std::string(70000, 'o'));
  }
  std::vector<const char*> copies;
  for (const std::string& text : texts) copies.push_back(arena.Store(text));
  // A text of its own block leaves the shared one as it was: the next text
  // there may be one stored after it.
  std::map<const char*, std::size_t> textAt;
  for (std::size_t i = 0; i < copies.size(); ++i) textAt[copies[i]] = i;
  std::size_t lastOfBlock = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto next = textAt.find(copies[i] + texts[i].size() + 1);
    if (next == textAt.end()) ++lastOfBlock;
    ASSERT_EQ(arena.After(copies[i], texts[i].size()),
              next != textAt.end() && !texts[next->second].empty()
                  ? copies[next->second]
                  : nullptr)
        << i;
  }
  EXPECT_GT(lastOfBlock, 4u);  // several shared blocks, and blocks of their own
  // A text given back is no longer after the one before it.
  const char* kept = arena.Store("kept");
  const char* latest = arena.Store("latest");
  EXPECT_EQ(arena.After(kept, 4), latest);
  arena.TakeBack(latest);
  EXPECT_EQ(arena.After(kept, 4), nullptr);
  const char* reused = arena.Store("reused");
  EXPECT_EQ(arena.After(kept, 4), reused);
}

}  // namespace
