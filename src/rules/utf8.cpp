// SPDX-License-Identifier: Apache-2.0
#include "rules/utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace ryx {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the first byte of a loaded word is its lowest");

namespace {

// What a byte that starts a character tells: the length of its sequence (0:
// no character starts with it) and the lowest second byte that makes no
// overlong form.
struct Lead {
  unsigned char size;
  unsigned char low;
};

constexpr std::array<Lead, 256> MakeLeads() {
  std::array<Lead, 256> leads{};
  for (unsigned b = 0; b < 0x80; ++b) leads[b] = {1, 0};
  for (unsigned b = 0xC2; b <= 0xDF; ++b) leads[b] = {2, 0x80};
  for (unsigned b = 0xE0; b <= 0xEF; ++b) leads[b] = {3, 0x80};
  for (unsigned b = 0xF0; b <= 0xF7; ++b) leads[b] = {4, 0x80};
  for (unsigned b = 0xF8; b <= 0xFB; ++b) leads[b] = {5, 0x80};
  leads[0xFC] = {6, 0x84};
  leads[0xFD] = {6, 0x80};
  leads[0xE0].low = 0xA0;
  leads[0xF0].low = 0x90;
  leads[0xF8].low = 0x88;
  return leads;  // 80..BF, C0, C1, FE and FF stay {0, 0}
}

constexpr std::array<Lead, 256> kLeads = MakeLeads();

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The kinds of the sixteen bytes at `p` beyond ASCII, one bit per byte (the
// first byte gives the lowest bit).
struct ByteKinds {
  unsigned high;           // not ASCII
  unsigned twoByteLead;    // C2..DF: starts a character of two bytes
  unsigned threeByteLead;  // E1..EF: of three, any continuation after it
  unsigned continuation;   // 80..BF
};

#if defined(__SSE2__)

unsigned HighBits(const unsigned char* p) {
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
}

ByteKinds KindsOf(const unsigned char* p, unsigned high) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const auto bits = [](__m128i m) {
    return static_cast<unsigned>(_mm_movemask_epi8(m));
  };
  const auto is = [&v](int mask, int value) {
    return _mm_cmpeq_epi8(
        _mm_and_si128(v, _mm_set1_epi8(static_cast<char>(mask))),
        _mm_set1_epi8(static_cast<char>(value)));
  };
  // C0 and C1 would make overlong forms: 110xxxxx with bits 4 to 1 clear.
  const unsigned leads = bits(is(0xE0, 0xC0)) & ~bits(is(0xFE, 0xC0));
  // E0 asks more of its second byte than a continuation.
  const unsigned threes = bits(is(0xF0, 0xE0)) & ~bits(is(0xFF, 0xE0));
  return {high, leads, threes, bits(is(0xC0, 0x80))};
}

#else

constexpr uint64_t kHighBits = 0x8080808080808080u;

// The high bit of each byte of `flags` (others clear), gathered into eight
// bits: the first byte gives the lowest bit.
unsigned Gather(uint64_t flags) {
  // Each high bit, multiplied into its own place of the top byte.
  return static_cast<unsigned>((flags * 0x0002040810204081u) >> 56);
}

uint64_t Word(const unsigned char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

unsigned HighBits(const unsigned char* p) {
  return Gather(Word(p) & kHighBits) | (Gather(Word(p + 8) & kHighBits) << 8);
}

ByteKinds KindsOf(const unsigned char* p, unsigned high) {
  ByteKinds kinds{high, 0, 0, 0};
  for (unsigned half = 0; half < 2; ++half) {
    const uint64_t w = Word(p + 8 * half);
    // Bit 7 of each byte against bits 6 and 5 moved up to it (bits carried
    // in from the byte below land below bit 7 and are masked away).
    const uint64_t bit7 = w & kHighBits;
    const uint64_t bit6 = (w << 1) & kHighBits;
    const uint64_t bit5 = (w << 2) & kHighBits;
    const uint64_t bit4 = (w << 3) & kHighBits;
    // Bits 4 to 1 not all clear (C0 and C1 would make overlong forms); no
    // byte's sum reaches 0x100, so no carry crosses into the next one.
    const uint64_t notOverlong =
        ((w & 0x1E1E1E1E1E1E1E1Eu) + 0x7F7F7F7F7F7F7F7Fu) & kHighBits;
    kinds.twoByteLead |= Gather(bit7 & bit6 & ~bit5 & notOverlong)
                         << (8 * half);
    // Bits 3 to 0 not all clear (E0 asks more of its second byte).
    const uint64_t notE0 =
        ((w & 0x0F0F0F0F0F0F0F0Fu) + 0x7F7F7F7F7F7F7F7Fu) & kHighBits;
    kinds.threeByteLead |= Gather(bit7 & bit6 & bit5 & ~bit4 & notE0)
                           << (8 * half);
    kinds.continuation |= Gather(bit7 & ~bit6) << (8 * half);
  }
  return kinds;
}

#endif

// Whether the sequence that starts with the non-ASCII byte at `p`, before
// `end`, is a character; its length goes to `size`.
bool IsCharacter(const unsigned char* p, const unsigned char* end,
                 unsigned& size) {
  const Lead lead = kLeads[*p];
  size = lead.size;
  if (lead.size == 0) return false;
  if (static_cast<std::size_t>(end - p) < lead.size) return false;
  if (p[1] < lead.low || !IsContinuation(p[1])) return false;
  for (unsigned k = 2; k < lead.size; ++k) {
    if (!IsContinuation(p[k])) return false;
  }
  return true;
}

// The sixteen bytes at `p` for IsCommonUtf8, but the first `skipped` of
// them, which another block has settled: the continuations this block's
// characters claim of the next block go to `carried`, which held those
// claimed of this one (bit 0: its first byte not skipped). Every lead claims
// its continuations; the bytes are common UTF-8 exactly when the non-ASCII
// ones are leads and claimed bytes, and the claimed bytes are the
// continuations (a lead that another lead claims shows as a claimed byte
// that is no continuation). Nonzero when they are not.
inline unsigned CommonBlockFaults(const unsigned char* p, unsigned skipped,
                                  unsigned& carried) {
  const ByteKinds kinds = KindsOf(p, HighBits(p));
  const unsigned high = kinds.high >> skipped;
  const unsigned threes = kinds.threeByteLead >> skipped;
  const unsigned leads = (kinds.twoByteLead >> skipped) | threes;
  const unsigned continuations = kinds.continuation >> skipped;
  const unsigned claimed = (leads << 1) | (threes << 2) | carried;
  carried = claimed >> (16 - skipped);
  return ((leads | continuations) ^ high) |
         ((claimed & (0xFFFFu >> skipped)) ^ continuations);
}

// IsCommonUtf8 sixteen bytes at a time.
bool IsCommonUtf8Narrow(const unsigned char* p, std::size_t length) {
  const unsigned char* const end = p + length;
  unsigned carried = 0;
  for (; end - p >= 16; p += 16) {
    if (CommonBlockFaults(p, 0, carried) != 0) return false;
  }
  const auto rest = static_cast<unsigned>(end - p);
  if (rest == 0) return carried == 0;
  if (length >= 16) {
    // The last sixteen bytes, of which the blocks before read all but the
    // rest.
    return CommonBlockFaults(end - 16, 16 - rest, carried) == 0 && carried == 0;
  }
  // A short text, as a block padded with NUL bytes (ASCII).
  unsigned char block[16] = {};
  std::memcpy(block, p, rest);
  return CommonBlockFaults(block, 0, carried) == 0 && carried == 0;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define RYX_UTF8_AVX2 1

// The bytes of the thirty-two in `v` that have `value` under `mask`, one
// bit per byte.
__attribute__((target("avx2"))) inline uint32_t BytesWith(__m256i v, int mask,
                                                          int value) {
  const __m256i masked =
      _mm256_and_si256(v, _mm256_set1_epi8(static_cast<char>(mask)));
  return static_cast<uint32_t>(_mm256_movemask_epi8(
      _mm256_cmpeq_epi8(masked, _mm256_set1_epi8(static_cast<char>(value)))));
}

// One block of thirty-two bytes at `p` for IsCommonUtf8Avx2, but the first
// `skipped` of them: as CommonBlockFaults.
__attribute__((target("avx2"))) inline uint32_t WideBlockFaults(
    const unsigned char* p, unsigned skipped, uint64_t& carried) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const uint32_t high =
      static_cast<uint32_t>(_mm256_movemask_epi8(v)) >> skipped;
  // As KindsOf: C0 and C1 make no lead, nor does E0 here.
  const uint32_t twos =
      (BytesWith(v, 0xE0, 0xC0) & ~BytesWith(v, 0xFE, 0xC0)) >> skipped;
  const uint32_t threes =
      (BytesWith(v, 0xF0, 0xE0) & ~BytesWith(v, 0xFF, 0xE0)) >> skipped;
  const uint32_t continuations = BytesWith(v, 0xC0, 0x80) >> skipped;
  const uint32_t leads = twos | threes;
  const uint64_t claimed =
      (uint64_t{leads} << 1) | (uint64_t{threes} << 2) | carried;
  carried = claimed >> (32 - skipped);
  return ((leads | continuations) ^ high) |
         ((static_cast<uint32_t>(claimed) & (~uint32_t{0} >> skipped)) ^
          continuations);
}

// IsCommonUtf8 thirty-two bytes at a time for a text of at least that many,
// on processors that have AVX2 (the caller asks).
__attribute__((target("avx2"))) bool IsCommonUtf8Avx2(const unsigned char* p,
                                                      std::size_t length) {
  const unsigned char* const end = p + length;
  uint64_t carried = 0;
  for (; end - p >= 32; p += 32) {
    if (WideBlockFaults(p, 0, carried) != 0) return false;
  }
  const auto rest = static_cast<unsigned>(end - p);
  // The last thirty-two bytes, of which the blocks before read all but the
  // rest.
  if (rest != 0 && WideBlockFaults(end - 32, 32 - rest, carried) != 0) {
    return false;
  }
  return carried == 0;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// Whether the text is ASCII and characters of two bytes and of three (but
// those led by E0, which ask more of their second byte), each complete and
// well formed: the bulk of the texts of most scripts. Such a text is UTF-8
// by the rule; a false answer tells nothing. Branches only at a fault, so
// that texts mixing ASCII and other characters cost no mispredictions.
bool IsCommonUtf8(const unsigned char* p, std::size_t length) {
#if defined(RYX_UTF8_AVX2)
  if (length >= 32 && HasAvx2()) return IsCommonUtf8Avx2(p, length);
#endif
  return IsCommonUtf8Narrow(p, length);
}

// The rule, character by character.
bool IsUtf8ByCharacters(const char* text, std::size_t length) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* const end = p + length;
  // Sixteen bytes at a time: ASCII, the bulk of most lines, costs one test,
  // and each character beyond it is checked where the block's bits show it,
  // without reading the block again.
  while (end - p >= 16) {
    unsigned high = HighBits(p);
    if (high == 0) {
      p += 16;
      continue;
    }
    unsigned next = 16;  // where the next block starts, from p
    while (high != 0) {
      const auto at = static_cast<unsigned>(__builtin_ctz(high));
      unsigned size = 0;
      if (!IsCharacter(p + at, end, size)) return false;
      next = at + size;
      if (next >= 16) break;
      high &= ~0u << next;  // the bits of the character's own bytes go
    }
    p += next > 16 ? next : 16;
  }
  for (unsigned size = 1; p != end; p += size) {
    size = 1;
    if (*p >= 0x80 && !IsCharacter(p, end, size)) return false;
  }
  return true;
}

}  // namespace

bool IsUtf8(const char* text, std::size_t length) {
  return IsCommonUtf8(reinterpret_cast<const unsigned char*>(text), length) ||
         IsUtf8ByCharacters(text, length);
}

}  // namespace ryx
