// SPDX-License-Identifier: Apache-2.0
// TextArena: NUL-terminated copies of texts, kept together in a few large
// blocks.
//
// A table that holds many small texts for its whole life stores them here
// instead of in one heap block each: a copy costs a bump of a pointer, and all
// of them are freed with the arena. A text stays where it is until then;
// nothing is freed alone, so a text the table no longer uses keeps its bytes.
//
//   ryx::TextArena texts;
//   const char* copy = texts.Store("Bonjour");
#ifndef RYXLATE_COMMON_TEXT_ARENA_H_
#define RYXLATE_COMMON_TEXT_ARENA_H_

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace ryx {

class TextArena {
 public:
  TextArena() = default;
  // Takes over the other arena's blocks: its texts stay where they are and
  // now live as long as this arena. The other arena is left empty.
  TextArena(TextArena&& other) noexcept;
  TextArena& operator=(TextArena&& other) noexcept;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;
  ~TextArena() = default;

  // A copy of the bytes of `text` (which may hold NUL bytes) followed by a
  // NUL, valid until the arena is destroyed. Throws std::bad_alloc.
  const char* Store(std::string_view text) {
    const std::size_t need = text.size() + 1;
    // A block keeps a NUL after its last text (see After).
    if (static_cast<std::size_t>(m_End - m_Next) <= need) {
      return StoreInNewBlock(text);
    }
    char* copy = m_Next;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = 0;
    m_Next += need;
    *m_Next = 0;
    return copy;
  }

  // Gives back the bytes of `text`, the result of the latest Store, which no
  // one uses: the next Store may reuse them. Does nothing when the text has
  // a block of its own.
  void TakeBack(const char* text) {
    if (std::greater_equal<const char*>()(text, m_Block) &&
        std::less<const char*>()(text, m_Next)) {
      m_Next = const_cast<char*>(text);
      *m_Next = 0;
    }
  }

  // The text stored right after `text` in the same block: `text` must be a
  // copy of this arena whose bytes number `length`. Null when `text` is the
  // last of its block (a text given back does not count) or the text after
  // it is empty. Reads one byte past the copy's NUL.
  const char* After(const char* text, std::size_t length) const noexcept {
    const char* next = text + length + 1;
    return *next != 0 ? next : nullptr;
  }

 private:
  const char* StoreInNewBlock(std::string_view text);

  std::vector<std::unique_ptr<char[]>> m_Blocks;
  char* m_Block = nullptr;  // the newest block shared by texts
  char* m_Next = nullptr;   // its free bytes
  char* m_End = nullptr;
  std::size_t m_SharedBlockSize = 0;  // of the newest block shared by texts
};

// The text of an arena handed out last, and a look at the one stored right
// after it. A set whose texts are stored in the order first asked for, and
// which is then asked for them in that order again (a file read again), finds
// most texts there, one comparison instead of a search. Holds no text of its
// own; the owner guards it as it guards its set.
class NextStoredText {
 public:
  // The text of `arena` stored right after the one handed out last, when its
  // bytes are those of `text` (which holds no NUL byte); null when there is
  // none or it differs. Never throws.
  const char* Match(const TextArena& arena,
                    std::string_view text) const noexcept {
    if (m_Text == nullptr) return nullptr;
    const char* next = arena.After(m_Text, m_Length);
    // `text` has no NUL, so the comparison stops at `next`'s end when that
    // is shorter.
    if (next != nullptr && std::strncmp(next, text.data(), text.size()) == 0 &&
        next[text.size()] == 0) {
      return next;
    }
    return nullptr;
  }
  // Remembers `text`, a copy in the arena whose bytes number `length`, as
  // the one handed out last, and returns it. Never throws.
  const char* HandOut(const char* text, std::size_t length) noexcept {
    m_Text = text;
    m_Length = length;
    return text;
  }

 private:
  const char* m_Text = nullptr;
  std::size_t m_Length = 0;
};

// Stores a copy of `text` in `arena` and inserts the copy into `set`, a set
// of const char* that holds no equal text yet; returns the copy. Throws
// std::bad_alloc, leaving the set as it was and giving the copy's bytes back.
template <class Set>
const char* StoreAndInsert(TextArena& arena, Set& set, std::string_view text) {
  const char* copy = arena.Store(text);
  try {
    set.insert(copy);
  } catch (...) {
    arena.TakeBack(copy);
    throw;
  }
  return copy;
}

}  // namespace ryx

#endif  // RYXLATE_COMMON_TEXT_ARENA_H_
