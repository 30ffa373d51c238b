// Comparing texts without regard to the case of ASCII letters.
//
// Keys, keywords, locales and file suffixes ignore the case of 'A' to 'Z'
// only. strcasecmp follows the host's LC_CTYPE instead (in a Turkish locale
// "I" and "i" differ, in a Latin-1 locale accented bytes fold), so a host
// that calls setlocale would change what the library finds; these do not.
#ifndef RYXLATE_COMMON_ASCII_CASE_H_
#define RYXLATE_COMMON_ASCII_CASE_H_

#include <cstddef>

namespace ryx {

// 'A' to 'Z' folded to 'a' to 'z'; every other byte unchanged.
constexpr unsigned char AsciiLower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 0x20) : c;
}

// Like strcasecmp in the "C" locale: <0, 0 or >0.
inline int AsciiCaseCompare(const char* a, const char* b) {
  const auto* p = reinterpret_cast<const unsigned char*>(a);
  const auto* q = reinterpret_cast<const unsigned char*>(b);
  for (;; ++p, ++q) {
    const int difference = AsciiLower(*p) - AsciiLower(*q);
    if (difference != 0 || *p == 0) return difference;
  }
}

// Like strncasecmp in the "C" locale: compares at most `n` bytes.
inline int AsciiCaseCompareN(const char* a, const char* b, std::size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(a);
  const auto* q = reinterpret_cast<const unsigned char*>(b);
  for (; n > 0; --n, ++p, ++q) {
    const int difference = AsciiLower(*p) - AsciiLower(*q);
    if (difference != 0 || *p == 0) return difference;
  }
  return 0;
}

}  // namespace ryx

#endif  // RYXLATE_COMMON_ASCII_CASE_H_
