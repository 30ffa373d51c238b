// SPDX-License-Identifier: Apache-2.0
#include "rules/utf8.h"

#include <cstdint>
#include <cstring>

namespace ryx {

bool IsUtf8(const char* text, std::size_t length) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  std::size_t i = 0;
  while (i < length) {
    // Runs of ASCII, the bulk of most lines, eight bytes at a time.
    for (uint64_t word; length - i >= 8; i += 8) {
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080u) != 0) break;
    }
    if (i == length) break;
    const unsigned char lead = p[i];
    std::size_t size = 0;
    // The second byte must not fall below `low` (overlong forms).
    unsigned char low = 0x80;
    if (lead <= 0x7F) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      size = 3;
      if (lead == 0xE0) low = 0xA0;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
      size = 4;
      if (lead == 0xF0) low = 0x90;
    } else if (lead >= 0xF8 && lead <= 0xFB) {
      size = 5;
      if (lead == 0xF8) low = 0x88;
    } else if (lead == 0xFC || lead == 0xFD) {
      size = 6;
      if (lead == 0xFC) low = 0x84;
    } else {
      return false;  // 80..BF, C0, C1, FE, FF
    }
    if (length - i < size) return false;
    if (p[i + 1] < low) return false;
    for (std::size_t k = 1; k < size; ++k) {
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
    }
    i += size;
  }
  return true;
}

}  // namespace ryx
