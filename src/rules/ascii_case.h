// SPDX-License-Identifier: Apache-2.0
// Comparing texts without regard to the case of ASCII letters.
//
// Keys, keywords, locales and file suffixes ignore the case of 'A' to 'Z'
// only. strcasecmp follows the host's LC_CTYPE instead (in a Turkish locale
// "I" and "i" differ, in a Latin-1 locale accented bytes fold), so a host
// that calls setlocale would change what the library finds; these do not.
#ifndef RYXLATE_RULES_ASCII_CASE_H_
#define RYXLATE_RULES_ASCII_CASE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ryx {

// 'A' to 'Z' folded to 'a' to 'z'; every other byte unchanged.
constexpr unsigned char AsciiLower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 0x20) : c;
}

namespace internal {

constexpr uint64_t kEveryByte = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

// The eight bytes of `word` with 'A' to 'Z' folded to 'a' to 'z'. The low
// seven bits of a byte plus a constant set its high bit exactly when they
// reach the constant's threshold, and never carry into the next byte.
inline uint64_t FoldAsciiWord(uint64_t word) {
  const uint64_t low = word & ~kHighBits;
  const uint64_t atLeastA = low + kEveryByte * (0x80 - 'A');
  const uint64_t aboveZ = low + kEveryByte * (0x80 - 'Z' - 1);
  const uint64_t upper = atLeastA & ~aboveZ & ~word & kHighBits;
  return word | (upper >> 2);  // 0x80 >> 2 is the 0x20 that lowers a letter
}

// The high bit of every zero byte of `word` is set, and possibly of bytes
// after the first zero one (never before it), so the lowest set bit marks
// the first zero byte.
inline uint64_t ZeroBytes(uint64_t word) {
  return (word - kEveryByte) & ~word & kHighBits;
}

// Compares the texts `a` (`aLength` bytes) and `b` (`bLength` bytes) byte by
// byte with ASCII letters folded, as strcasecmp in the "C" locale compares
// NUL-terminated texts: a NUL byte inside either ends it. <0, 0 or >0. Reads no
// byte beyond either length. Words are read in memory order and their first
// byte is their lowest on little-endian hosts; elsewhere the bytes of a
// differing word are compared one by one.
inline int AsciiCaseOrder(const char* a, std::size_t aLength, const char* b,
                          std::size_t bLength) {
  const std::size_t common = aLength < bLength ? aLength : bLength;
  std::size_t i = 0;
  for (; common - i >= 8; i += 8) {
    uint64_t wa;
    uint64_t wb;
    std::memcpy(&wa, a + i, 8);
    std::memcpy(&wb, b + i, 8);
    wa = FoldAsciiWord(wa);
    wb = FoldAsciiWord(wb);
    const uint64_t zeros = ZeroBytes(wa);
    if (wa == wb) {
      if (zeros != 0) return 0;  // both end here, equal up to the end
      continue;
    }
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const int differs = __builtin_ctzll(wa ^ wb);
    // A NUL of `a` before the first difference ends both texts equal.
    if (zeros != 0 && __builtin_ctzll(zeros) < differs) return 0;
    const int shift = differs & ~7;
    return static_cast<int>((wa >> shift) & 0xFF) -
           static_cast<int>((wb >> shift) & 0xFF);
#else
    break;
#endif
  }
  // The last bytes (or the differing word), one by one.
  for (;; ++i) {
    const unsigned char ca = i < aLength ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char cb = i < bLength ? static_cast<unsigned char>(b[i]) : 0;
    const int difference = AsciiLower(ca) - AsciiLower(cb);
    if (difference != 0 || ca == 0) return difference;
  }
}

}  // namespace internal

// Like strcasecmp in the "C" locale: <0, 0 or >0.
inline int AsciiCaseCompare(const char* a, const char* b) {
  return internal::AsciiCaseOrder(a, std::strlen(a), b, std::strlen(b));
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

// `a` and `b` are the same text but for the case of ASCII letters, compared
// eight bytes at a time. Embedded NUL bytes are compared like any other byte.
inline bool AsciiEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  for (; i + 8 <= a.size(); i += 8) {
    uint64_t wa;
    uint64_t wb;
    std::memcpy(&wa, a.data() + i, 8);
    std::memcpy(&wb, b.data() + i, 8);
    if (wa != wb &&
        internal::FoldAsciiWord(wa) != internal::FoldAsciiWord(wb)) {
      return false;
    }
  }
  if (i < a.size() && a.size() >= 8) {
    // The last word, overlapping the one before: its bytes already compared
    // compare equal again.
    uint64_t wa;
    uint64_t wb;
    std::memcpy(&wa, a.data() + a.size() - 8, 8);
    std::memcpy(&wb, b.data() + b.size() - 8, 8);
    return wa == wb ||
           internal::FoldAsciiWord(wa) == internal::FoldAsciiWord(wb);
  }
  for (; i < a.size(); ++i) {
    if (AsciiLower(static_cast<unsigned char>(a[i])) !=
        AsciiLower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// `text` begins with `prefix`, ignoring the case of ASCII letters.
inline bool AsciiStartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         AsciiEquals(text.substr(0, prefix.size()), prefix);
}

// `text` ends with `suffix`, ignoring the case of ASCII letters.
inline bool AsciiEndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         AsciiEquals(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace ryx

// The comparator of case-insensitive maps and sets (the dictionaries and
// their sets of missed keys). Orders strings byte by byte ignoring the case of
// ASCII letters (a NUL byte ends a text), comparing eight bytes at a time.
// Transparent: a map keyed by std::string is searched with a string_view or
// a C string as it stands, so a lookup builds no temporary key; with a
// string_view the length of the caller's text is taken once per search.
struct StringILess {
  using is_transparent = void;

  bool operator()(const std::string& a, const std::string& b) const {
    return Less(a.data(), a.size(), b.data(), b.size());
  }
  bool operator()(std::string_view a, const std::string& b) const {
    return Less(a.data(), a.size(), b.data(), b.size());
  }
  bool operator()(const std::string& a, std::string_view b) const {
    return Less(a.data(), a.size(), b.data(), b.size());
  }
  bool operator()(const char* a, const std::string& b) const {
    return Less(a, std::strlen(a), b.data(), b.size());
  }
  bool operator()(const std::string& a, const char* b) const {
    return Less(a.data(), a.size(), b, std::strlen(b));
  }

 private:
  static bool Less(const char* a, std::size_t aLength, const char* b,
                   std::size_t bLength) {
    return ryx::internal::AsciiCaseOrder(a, aLength, b, bLength) < 0;
  }
};

#endif  // RYXLATE_RULES_ASCII_CASE_H_
