// SPDX-License-Identifier: Apache-2.0
#include "rules/printf_conversion.h"

namespace ryx::internal {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads decimal digits from `i` into `value`; false when their value is above
// the limit.
bool ReadField(std::string_view s, std::size_t& i, std::size_t& value) {
  value = 0;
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

// Reads a length modifier from `i` (kNone when there is none).
Conversion::Length ReadLength(std::string_view s, std::size_t& i) {
  using Length = Conversion::Length;
  if (i >= s.size()) return Length::kNone;
  switch (s[i]) {
    case 'h':
      ++i;
      if (i < s.size() && s[i] == 'h') {
        ++i;
        return Length::kChar;
      }
      return Length::kShort;
    case 'l':
      ++i;
      if (i < s.size() && s[i] == 'l') {
        ++i;
        return Length::kLongLong;
      }
      return Length::kLong;
    case 'j':
      ++i;
      return Length::kMax;
    case 'z':
      ++i;
      return Length::kSize;
    case 't':
      ++i;
      return Length::kPointerDifference;
    default:
      return Length::kNone;
  }
}

bool LengthFits(Conversion::Length length, char letter) {
  using Length = Conversion::Length;
  switch (letter) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
      return true;  // every modifier ReadLength knows is an integer one
    case 'f':
      return length == Length::kNone || length == Length::kLong;
    case 's':
    case 'c':
    case 'p':
      return length == Length::kNone;
    default:
      return false;
  }
}

// Whether the flag `c` is known; sets it in `conversion`.
bool ReadFlag(char c, Conversion& conversion) {
  switch (c) {
    case '-':
      conversion.left = true;
      return true;
    case '+':
      conversion.sign = true;
      return true;
    case ' ':
      conversion.space = true;
      return true;
    case '#':
      conversion.alternate = true;
      return true;
    case '0':
      conversion.zero = true;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool ReadSafeConversion(std::string_view spec, Conversion& conversion) {
  if (spec.size() < 2 || spec[0] != '%') return false;
  conversion = Conversion{};
  std::size_t i = 1;
  while (i < spec.size() && ReadFlag(spec[i], conversion)) ++i;
  if (!ReadField(spec, i, conversion.width)) return false;
  if (i < spec.size() && spec[i] == '.') {
    ++i;
    conversion.hasPrecision = true;
    if (!ReadField(spec, i, conversion.precision)) return false;
  }
  conversion.length = ReadLength(spec, i);
  if (i + 1 != spec.size() || !LengthFits(conversion.length, spec[i])) {
    return false;
  }
  conversion.letter = spec[i];
  return true;
}

bool IsSafeSpecification(std::string_view spec) {
  std::size_t i = 0;
  while (i < spec.size()) {
    if (spec[i] != '%') {
      ++i;
    } else if (i + 1 < spec.size() && spec[i + 1] == '%') {
      i += 2;
    } else {
      Conversion conversion;
      return ReadSafeConversion(spec.substr(i), conversion);
    }
  }
  return true;
}

}  // namespace ryx::internal
