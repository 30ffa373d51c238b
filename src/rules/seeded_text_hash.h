// SPDX-License-Identifier: Apache-2.0
// The seeded hash of the library's hash containers and of the tool's key
// index: where keys and texts that come from files and callers are placed.
//
// A fixed hash is easy to steer: texts that share one value are easy to
// make, and a file or a caller's keys made that way would put every entry in
// one bucket and make each insert and each lookup walk all of them. These
// containers therefore place entries by a seeded mix of their bytes (ASCII
// letters folded for case-insensitive keys). The seed is drawn once per
// process (each program that links the rules draws its own), so which texts
// share a bucket cannot be known in advance.
//
//   const uint64_t h = ryx::internal::SeededTextHash<true>(key.data(),
//   key.size());
#ifndef RYXLATE_RULES_SEEDED_TEXT_HASH_H_
#define RYXLATE_RULES_SEEDED_TEXT_HASH_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "rules/ascii_case.h"

namespace ryx::internal {

// The process's three secret words.
struct KeyHashSeed {
  uint64_t words[3];
};

// Three words from the system's random source (getrandom); when that fails,
// words mixed from the clock, the process id and an address.
KeyHashSeed DrawKeyHashSeed();

// The seed, drawn at the first call (from any thread) and then fixed until
// the process ends; it has no destructor, so containers used while the
// process exits still find their keys.
inline const KeyHashSeed& TheKeyHashSeed() {
  static const KeyHashSeed seed = DrawKeyHashSeed();
  return seed;
}

// The 128-bit product of `a` and `b`, its two halves folded by xor.
inline uint64_t FoldedProduct(uint64_t a, uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

// The eight bytes at `p`, letters folded when `FoldCase`.
template <bool FoldCase>
inline uint64_t LoadKeyWord(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return FoldCase ? FoldAsciiWord(word) : word;
}

// The four bytes at `p`.
inline uint64_t LoadKeyHalfWord(const char* p) {
  uint32_t half;
  std::memcpy(&half, p, 4);
  return half;
}

// The seeded hash of the `length` bytes at `text`, letters folded when
// `FoldCase`: sixteen bytes per step; the last one to sixteen bytes are read
// as two words that may overlap, which with the length still determine them.
template <bool FoldCase>
uint64_t SeededTextHash(const char* text, std::size_t length) {
  static_assert(sizeof(unsigned __int128) == 16, "a 128-bit product is needed");
  const KeyHashSeed& seed = TheKeyHashSeed();
  uint64_t h = seed.words[0] ^ length;
  std::size_t left = length;
  for (; left > 16; text += 16, left -= 16) {
    h = FoldedProduct(LoadKeyWord<FoldCase>(text) ^ seed.words[1],
                      LoadKeyWord<FoldCase>(text + 8) ^ h);
  }
  uint64_t a = 0;
  uint64_t b = 0;
  if (left > 8) {
    a = LoadKeyWord<FoldCase>(text);
    b = LoadKeyWord<FoldCase>(text + left - 8);
  } else if (left >= 4) {
    a = LoadKeyHalfWord(text) | (LoadKeyHalfWord(text + left - 4) << 32);
    if (FoldCase) a = FoldAsciiWord(a);
  } else if (left > 0) {
    const auto byte = [text](std::size_t i) {
      return uint64_t{static_cast<unsigned char>(text[i])};
    };
    a = byte(0) | (byte(left / 2) << 8) | (byte(left - 1) << 16);
    if (FoldCase) a = FoldAsciiWord(a);
  }
  h = FoldedProduct(a ^ seed.words[1], b ^ h);
  return FoldedProduct(h ^ seed.words[2], length ^ seed.words[0]);
}

}  // namespace ryx::internal

#endif  // RYXLATE_RULES_SEEDED_TEXT_HASH_H_
