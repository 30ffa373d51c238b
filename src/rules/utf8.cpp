// SPDX-License-Identifier: Apache-2.0
#include "rules/utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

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

// One bit per byte of the eight at `p`, set where the byte is not ASCII;
// the first byte gives the lowest bit.
unsigned HighBits(const unsigned char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  // Each high bit, multiplied into its own place of the top byte.
  return static_cast<unsigned>(
      ((word & 0x8080808080808080u) * 0x0002040810204081u) >> 56);
}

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
    unsigned high = HighBits(p) | (HighBits(p + 8) << 8);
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
