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

// Steps past the modifier letter at `i`, and past a second one like it:
// `twice` when there is one ("hh", "ll"), `once` otherwise.
Conversion::Length ReadDoubled(std::string_view s, std::size_t& i,
                               Conversion::Length once,
                               Conversion::Length twice) {
  const char letter = s[i++];
  if (i < s.size() && s[i] == letter) {
    ++i;
    return twice;
  }
  return once;
}

// Reads a length modifier from `i` (kNone when there is none).
Conversion::Length ReadLength(std::string_view s, std::size_t& i) {
  using Length = Conversion::Length;
  if (i >= s.size()) return Length::kNone;
  switch (s[i]) {
    case 'h':
      return ReadDoubled(s, i, Length::kShort, Length::kChar);
    case 'l':
      return ReadDoubled(s, i, Length::kLong, Length::kLongLong);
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

// The field of `conversion` that the flag `c` sets; null when `c` is no
// flag.
bool* FlagOf(char c, Conversion& conversion) {
  switch (c) {
    case '-':
      return &conversion.left;
    case '+':
      return &conversion.sign;
    case ' ':
      return &conversion.space;
    case '#':
      return &conversion.alternate;
    case '0':
      return &conversion.zero;
    default:
      return nullptr;
  }
}

}  // namespace

bool ReadSafeConversion(std::string_view spec, Conversion& conversion) {
  if (spec.size() < 2 || spec[0] != '%') return false;
  conversion = Conversion{};
  std::size_t i = 1;
  for (; i < spec.size(); ++i) {
    bool* const flag = FlagOf(spec[i], conversion);
    if (flag == nullptr) break;
    *flag = true;
  }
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
