// SPDX-License-Identifier: Apache-2.0
// The text vsnprintf writes for the common typed-insert conversions, built
// without it: integers (d i o u x with every flag, width, precision and
// length modifier), texts (s with "-", width and precision) and fixed-point
// numbers (f). A message usually holds a few such inserts, and the formatted
// output routine costs several times the work itself for each of them.
//
// Each Format* function either fills a PlainText with exactly the bytes
// vsnprintf gives for the conversion and the value, or returns false, and
// the caller formats with vsnprintf instead. None of them allocates or
// throws; all may run on any number of threads at once.
#ifndef RYXLATE_MESSAGES_PLAIN_CONVERSIONS_H_
#define RYXLATE_MESSAGES_PLAIN_CONVERSIONS_H_

#include <cstddef>

#include "rules/printf_conversion.h"

namespace ryx::internal {

// The precision up to which FormatPlainFixed formats itself.
inline constexpr std::size_t kMostPlainPrecision = 60;

// One formatted conversion as its parts, in output order: spaces before,
// the sign or "0x", zeros, the body (digits or the text) and spaces after.
// The body may point into the object itself, so it is neither copied nor
// moved.
class PlainText {
 public:
  PlainText() = default;
  PlainText(const PlainText&) = delete;
  PlainText& operator=(const PlainText&) = delete;

  // The whole length in bytes.
  std::size_t size() const {
    return leftSpaces + prefixLength + zeros + bodyLength + rightSpaces;
  }

  // Writes the first min(size(), most) bytes to `out`, which has room for
  // them; returns how many were written.
  std::size_t WriteTo(char* out, std::size_t most) const;

  std::size_t leftSpaces = 0;
  char prefix[2];
  std::size_t prefixLength = 0;
  std::size_t zeros = 0;
  const char* body = nullptr;
  std::size_t bodyLength = 0;
  std::size_t rightSpaces = 0;
  // Digits of an integer (22 octal digits hold 64 bits) or of a fixed-point
  // number (309 before the point, the point, the decimals). Left
  // uninitialised: filling it would cost more than formatting.
  char digits[320 + kMostPlainPrecision];
};

// Formats an integer conversion (letter d, i, o, u or x). `value` is the
// argument as read: an int for no length modifier, "hh" and "h" (it is
// narrowed here as vsnprintf narrows it), a 64-bit value for the others.
// Always true for those letters; false for any other.
bool FormatPlainInteger(const Conversion& conversion, long long value,
                        PlainText& text);

// Formats an "s" conversion with no flag but "-": the bytes of `value` up to
// its NUL or the precision, padded to the width. False for a null `value`
// and for other flags. `body` points into `value`, which must outlive `text`.
bool FormatPlainString(const Conversion& conversion, const char* value,
                       PlainText& text);

// Formats an "f" conversion of a finite `value`. False for an infinity or a
// NaN, a precision above kMostPlainPrecision, and when vsnprintf would not
// round to nearest or not write "." as the decimal point (the floating-point
// rounding mode and the thread's LC_NUMERIC decide both).
bool FormatPlainFixed(const Conversion& conversion, double value,
                      PlainText& text);

// Whether the typed inserts write the usual conversions with the functions
// above (true, the default) or leave every conversion to vsnprintf (false).
// The output is the same either way; tests and fuzz targets switch it to
// compare the two paths. Thread-safe (an atomic flag); a call that is
// formatting while it changes takes either path.
void UsePlainConversions(bool use) noexcept;
bool UsesPlainConversions() noexcept;

}  // namespace ryx::internal

#endif  // RYXLATE_MESSAGES_PLAIN_CONVERSIONS_H_
