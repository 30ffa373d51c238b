// SPDX-License-Identifier: Apache-2.0
#include "rules/utf8.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ryx {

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

#if defined(__SSE2__)

// The kinds of the sixteen bytes at `p` beyond ASCII, one bit per byte (the
// first byte gives the lowest bit).
struct ByteKinds {
  unsigned high;           // not ASCII
  unsigned twoByteLead;    // C2..DF: starts a character of two bytes
  unsigned threeByteLead;  // E1..EF: of three, any continuation after it
  unsigned continuation;   // 80..BF
};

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

// Whether the text is ASCII and characters of two bytes and of three (but
// those led by E0, which ask more of their second byte), each complete and
// well formed: the bulk of the texts of most scripts. Such a text is UTF-8
// by the rule; a false answer tells nothing. Sixteen bytes at a time,
// branching only at a fault, so that texts mixing ASCII and other characters
// cost no mispredictions.
bool IsCommonUtf8(const unsigned char* p, std::size_t length) {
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

#endif

// The rule, character by character.
bool IsUtf8ByCharacters(const char* text, std::size_t length) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* const end = p + length;
  for (unsigned size = 1; p != end; p += size) {
    size = 1;
    if (*p >= 0x80 && !IsCharacter(p, end, size)) return false;
  }
  return true;
}

std::atomic<bool> s_UseBlocks{true};

}  // namespace

bool IsUtf8(const char* text, std::size_t length) {
#if defined(__SSE2__)
  if (s_UseBlocks.load(std::memory_order_relaxed) &&
      IsCommonUtf8(reinterpret_cast<const unsigned char*>(text), length)) {
    return true;
  }
#endif
  return IsUtf8ByCharacters(text, length);
}

namespace internal {

void UseUtf8Blocks(bool use) noexcept {
  s_UseBlocks.store(use, std::memory_order_relaxed);
}

}  // namespace internal

}  // namespace ryx
