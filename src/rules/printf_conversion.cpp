// SPDX-License-Identifier: Apache-2.0
#include "rules/printf_conversion.h"

#include <cstring>

namespace ryx::internal {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsFlag(char c) { return c != '\0' && std::strchr("-+ #0", c) != nullptr; }

// Skips decimal digits from `i`; false when their value is above the limit.
bool SkipField(std::string_view s, std::size_t& i) {
  std::size_t value = 0;
  bool fits = true;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    value = value * 10 + static_cast<std::size_t>(s[i] - '0');
    if (value > kMostFieldWidth) {
      fits = false;
      value = kMostFieldWidth + 1;  // keeps the sum from growing further
    }
  }
  return fits;
}

// Reads a length modifier from `i` ("" when there is none).
std::string_view ReadLength(std::string_view s, std::size_t& i) {
  const std::size_t start = i;
  if (i < s.size() && (s[i] == 'h' || s[i] == 'l')) {
    ++i;
    if (i < s.size() && s[i] == s[start]) ++i;
  } else if (i < s.size() && (s[i] == 'j' || s[i] == 'z' || s[i] == 't')) {
    ++i;
  }
  return s.substr(start, i - start);
}

bool LengthFits(std::string_view length, char letter) {
  switch (letter) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
      return true;  // every modifier ReadLength knows is an integer one
    case 'f':
      return length.empty() || length == "l";
    case 's':
    case 'c':
    case 'p':
      return length.empty();
    default:
      return false;
  }
}

// `s` starts with "%" that is not a "%%" pair: it must be one whole
// conversion.
bool IsSafeConversion(std::string_view s) {
  std::size_t i = 1;
  while (i < s.size() && IsFlag(s[i])) ++i;
  if (!SkipField(s, i)) return false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (!SkipField(s, i)) return false;
  }
  const std::string_view length = ReadLength(s, i);
  return i + 1 == s.size() && LengthFits(length, s[i]);
}

}  // namespace

bool IsSafeSpecification(std::string_view spec) {
  std::size_t i = 0;
  while (i < spec.size()) {
    if (spec[i] != '%') {
      ++i;
    } else if (i + 1 < spec.size() && spec[i + 1] == '%') {
      i += 2;
    } else {
      return IsSafeConversion(spec.substr(i));
    }
  }
  return true;
}

}  // namespace ryx::internal
