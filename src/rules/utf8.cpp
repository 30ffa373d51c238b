// SPDX-License-Identifier: Apache-2.0
#include "rules/utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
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
  unsigned high;          // not ASCII
  unsigned twoByteLead;   // C2..DF: starts a character of two bytes
  unsigned continuation;  // 80..BF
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
  return {high, leads, bits(is(0xC0, 0x80))};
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
  ByteKinds kinds{high, 0, 0};
  for (unsigned half = 0; half < 2; ++half) {
    const uint64_t w = Word(p + 8 * half);
    // Bit 7 of each byte against bits 6 and 5 moved up to it (bits carried
    // in from the byte below land below bit 7 and are masked away).
    const uint64_t bit7 = w & kHighBits;
    const uint64_t bit6 = (w << 1) & kHighBits;
    const uint64_t bit5 = (w << 2) & kHighBits;
    // Bits 4 to 1 not all clear (C0 and C1 would make overlong forms); no
    // byte's sum reaches 0x100, so no carry crosses into the next one.
    const uint64_t notOverlong =
        ((w & 0x1E1E1E1E1E1E1E1Eu) + 0x7F7F7F7F7F7F7F7Fu) & kHighBits;
    kinds.twoByteLead |= Gather(bit7 & bit6 & ~bit5 & notOverlong)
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

}  // namespace

bool IsUtf8(const char* text, std::size_t length) {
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
    // Only characters of two bytes, each within the block (the common case
    // of Latin scripts): every lead followed by a continuation and every
    // continuation preceded by a lead.
    const ByteKinds kinds = KindsOf(p, high);
    if ((kinds.twoByteLead | kinds.continuation) == high &&
        (kinds.twoByteLead << 1) == kinds.continuation) {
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

}  // namespace ryx
