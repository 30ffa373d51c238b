// SPDX-License-Identifier: Apache-2.0
// The check that a typed-insert specification is safe to hand to vsnprintf,
// and the parts of a safe one.
//
// Templates are translated texts, so a specification such as "%n", "%*d",
// "%2$d", "%abd" or "%Lf" could make the formatter write memory, read
// arguments the caller never passed or read an argument as another type.
#ifndef RYXLATE_RULES_PRINTF_CONVERSION_H_
#define RYXLATE_RULES_PRINTF_CONVERSION_H_

#include <cstddef>
#include <string_view>

namespace ryx::internal {

// The largest width or precision accepted: a formatted insert never holds
// more bytes than this.
inline constexpr std::size_t kMostFieldWidth = 16383;

// True when vsnprintf reads `spec` as plain text and "%%" pairs with at most
// one conversion, and that conversion, which must end `spec`, is "%", flags
// from "-+ #0", an optional decimal width, an optional "." with decimal
// precision (each at most kMostFieldWidth), a length modifier that fits the
// letter and the letter: hh, h, l, ll, j, z, t or none for d, i, o, u, x;
// l or none for f; none for s, c, p. Such a specification reads at most one
// argument, of the type its letter and modifier give.
bool IsSafeSpecification(std::string_view spec);

// The parts of one conversion, as vsnprintf reads them.
struct Conversion {
  enum class Length {
    kNone,
    kChar,
    kShort,
    kLong,
    kLongLong,
    kMax,
    kSize,
    kPointerDifference
  };
  bool left = false;       // "-": padded on the right
  bool sign = false;       // "+": a sign also before a positive number
  bool space = false;      // " ": a space before a positive number
  bool alternate = false;  // "#"
  bool zero = false;       // "0": padded with zeros after the sign
  std::size_t width = 0;   // 0 when none is written
  bool hasPrecision = false;
  std::size_t precision = 0;  // 0 also for a "." without digits
  Length length = Length::kNone;
  char letter = '\0';
};

// True when the whole of `spec` is one conversion that IsSafeSpecification
// accepts, starting at its "%" (no text or "%%" before it); fills
// `conversion` then. False for anything else, `conversion` left unspecified.
//
//   ReadSafeConversion("%-08.3f", c)  // true: left, zero, width 8, .3, 'f'
//   ReadSafeConversion("%%d", c)      // false: no conversion at the start
bool ReadSafeConversion(std::string_view spec, Conversion& conversion);

}  // namespace ryx::internal

#endif  // RYXLATE_RULES_PRINTF_CONVERSION_H_
