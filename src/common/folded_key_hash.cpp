#include "common/folded_key_hash.h"

#include <chrono>
#include <cstring>
#include <random>

// The whole of XXH3 inlined in this file: no library to load, and the short
// keys of the tables hash without a call.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace ryx {

namespace {

// Keys are folded into a buffer of this size on the stack, and hashed in
// pieces of this size when longer.
constexpr std::size_t kChunk = 256;

// Copies `length` bytes of `text` to `out` with ASCII letters folded, eight
// at a time.
void FoldInto(const char* text, std::size_t length, char* out) {
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, text + i, 8);
    word = internal::FoldAsciiWord(word);
    std::memcpy(out + i, &word, 8);
  }
  for (; i < length; ++i) {
    out[i] = static_cast<char>(AsciiLower(static_cast<unsigned char>(text[i])));
  }
}

}  // namespace

uint64_t FoldedHashSeed() noexcept {
  uint64_t seed = 0;
  try {
    std::random_device device;
    seed = (static_cast<uint64_t>(device()) << 32) ^ device();
  } catch (...) {
    // No random source: the clock and an address still differ by process.
  }
  if (seed == 0) {
    seed = static_cast<uint64_t>(
               std::chrono::steady_clock::now().time_since_epoch().count()) ^
           reinterpret_cast<uintptr_t>(&seed);
  }
  return seed;
}

uint64_t SeededHash(std::string_view text, uint64_t seed) noexcept {
  return XXH3_64bits_withSeed(text.data(), text.size(), seed);
}

uint64_t FoldedHash(std::string_view text, uint64_t seed) noexcept {
  alignas(8) char folded[kChunk];
  if (text.size() <= kChunk) {
    FoldInto(text.data(), text.size(), folded);
    return XXH3_64bits_withSeed(folded, text.size(), seed);
  }
  XXH3_state_t state;
  XXH3_INITSTATE(&state);
  XXH3_64bits_reset_withSeed(&state, seed);
  for (std::size_t at = 0; at < text.size(); at += kChunk) {
    const std::size_t n = text.size() - at < kChunk ? text.size() - at : kChunk;
    FoldInto(text.data() + at, n, folded);
    XXH3_64bits_update(&state, folded, n);
  }
  return XXH3_64bits_digest(&state);
}

}  // namespace ryx
