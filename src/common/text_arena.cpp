// SPDX-License-Identifier: Apache-2.0
#include "common/text_arena.h"

#include <algorithm>
#include <utility>

namespace ryx {

namespace {
// Blocks start small, for the many small tables, and double up to a size at
// which one more allocation per block costs nothing worth measuring.
constexpr std::size_t kFirstBlock = 1024;
constexpr std::size_t kLargestBlock = 256 * 1024;
// A text longer than this gets a block of its own, so that it never leaves
// most of a shared block unused.
constexpr std::size_t kOwnBlockText = kLargestBlock / 4;
}  // namespace

TextArena::TextArena(TextArena&& other) noexcept
    : m_Blocks(std::move(other.m_Blocks)),
      m_Block(std::exchange(other.m_Block, nullptr)),
      m_Next(std::exchange(other.m_Next, nullptr)),
      m_End(std::exchange(other.m_End, nullptr)),
      m_SharedBlockSize(std::exchange(other.m_SharedBlockSize, 0)) {
  other.m_Blocks.clear();
}

TextArena& TextArena::operator=(TextArena&& other) noexcept {
  if (this != &other) {
    m_Blocks = std::move(other.m_Blocks);
    other.m_Blocks.clear();
    m_Block = std::exchange(other.m_Block, nullptr);
    m_Next = std::exchange(other.m_Next, nullptr);
    m_End = std::exchange(other.m_End, nullptr);
    m_SharedBlockSize = std::exchange(other.m_SharedBlockSize, 0);
  }
  return *this;
}

const char* TextArena::StoreInNewBlock(std::string_view text) {
  const std::size_t need = text.size() + 1;
  m_Blocks.reserve(m_Blocks.size() + 1);  // so that push_back cannot throw
  if (need > kOwnBlockText) {
    // Its own block, with the NUL after its last text; the shared one keeps
    // its free bytes.
    std::unique_ptr<char[]> block(new char[need + 1]);
    char* copy = block.get();
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = 0;
    copy[need] = 0;
    m_Blocks.push_back(std::move(block));
    return copy;
  }
  const std::size_t size =
      std::clamp(2 * m_SharedBlockSize, kFirstBlock, kLargestBlock);
  std::unique_ptr<char[]> block(new char[size]);
  m_Block = m_Next = block.get();
  m_End = m_Next + size;
  m_SharedBlockSize = size;
  m_Blocks.push_back(std::move(block));
  return Store(text);
}

}  // namespace ryx
