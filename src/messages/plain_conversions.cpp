// SPDX-License-Identifier: Apache-2.0
#include "messages/plain_conversions.h"

#include <langinfo.h>

#include <atomic>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstring>

namespace ryx::internal {
namespace {

// Loads and stores of this flag are relaxed because no other data is published through it: a
// thread that sees a change late merely takes the other path for a while.
std::atomic<bool> s_UsePlain{true};

using Length = Conversion::Length;

// The argument as the signed type its length modifier names.
long long Signed(long long value, Length length) {
  // The value arrives widened to 64 bits, so the cast drops what the modifier excludes: 200 with
  // kChar becomes -56, and 300 becomes 44. Lengths not listed keep all 64 bits.
  switch (length) {
    case Length::kChar:
      return static_cast<signed char>(value);
    case Length::kShort:
      return static_cast<short>(value);
    case Length::kNone:
      return static_cast<int>(value);
    default:
      return value;
  }
}

// The argument as the unsigned type its length modifier names.
unsigned long long Unsigned(long long value, Length length) {
  // A negative int arrives sign-extended, so without the cast -1 with no modifier would print as a
  // 64-bit number instead of 4294967295.
  switch (length) {
    case Length::kChar:
      return static_cast<unsigned char>(value);
    case Length::kShort:
      return static_cast<unsigned short>(value);
    case Length::kNone:
      return static_cast<unsigned int>(value);
    default:
      return static_cast<unsigned long long>(value);
  }
}

// Writes the digits of `magnitude` in `Base` so that they end at `end`;
// returns their first byte. The base is a constant, so the division is a
// multiplication.
template <unsigned Base>
char* WriteDigits(unsigned long long magnitude, char* end) {
  static constexpr char kDigits[] = "0123456789abcdef";
  // The test comes last so that 0 still yields one digit.
  do {
    *--end = kDigits[magnitude % Base];
    magnitude /= Base;
  } while (magnitude != 0);
  return end;
}

// Spreads the width over spaces or zeros once prefix and body are known.
void Pad(const Conversion& conversion, bool zerosAllowed, PlainText& text) {
  // Must run after sign, precision zeros and body are set, since size() counts them all. Width 6
  // with "-42" leaves 3 to add: "-00042" with the zero flag, "   -42" without. The left flag beats
  // the zero flag.
  const std::size_t used = text.size();
  if (conversion.width <= used) return;
  const std::size_t pad = conversion.width - used;
  if (conversion.left) {
    text.rightSpaces = pad;
  } else if (conversion.zero && zerosAllowed) {
    text.zeros += pad;
  } else {
    text.leftSpaces = pad;
  }
}

// Adds at most one byte: minus beats plus, and plus beats space.
void SetSign(const Conversion& conversion, bool negative, PlainText& text) {
  if (negative) {
    text.prefix[text.prefixLength++] = '-';
  } else if (conversion.sign) {
    text.prefix[text.prefixLength++] = '+';
  } else if (conversion.space) {
    text.prefix[text.prefixLength++] = ' ';
  }
}

// Whether vsnprintf, on this thread now, writes "." as the decimal point and
// rounds to nearest, as std::to_chars does.
bool FixedLikeCharconv() {
  // Asked anew for each conversion, because rounding mode and locale can change between calls.
  if (std::fegetround() != FE_TONEAREST) return false;
  const char* point = nl_langinfo(RADIXCHAR);
  return point != nullptr && point[0] == '.' && point[1] == '\0';
}

}  // namespace

// Each part is cut to the room left in `most`, so once that reaches 0 later parts write nothing:
// "-00042" with a limit of 4 gives "-000". No NUL is added.
std::size_t PlainText::WriteTo(char* out, std::size_t most) const {
  char* const start = out;
  const auto put = [&out, &most](const char* from, std::size_t n) {
    const std::size_t k = n < most ? n : most;
    std::memcpy(out, from, k);
    out += k;
    most -= k;
  };
  const auto fill = [&out, &most](char c, std::size_t n) {
    const std::size_t k = n < most ? n : most;
    std::memset(out, c, k);
    out += k;
    most -= k;
  };
  fill(' ', leftSpaces);
  put(prefix, prefixLength);
  fill('0', zeros);
  // A body never set is null, and memcpy must not get a null pointer even for 0 bytes.
  if (bodyLength != 0) put(body, bodyLength);
  fill(' ', rightSpaces);
  return static_cast<std::size_t>(out - start);
}

// `text` must be newly constructed: prefix and zeros are added to what it holds, not reset.
bool FormatPlainInteger(const Conversion& conversion, long long value,
                        PlainText& text) {
  unsigned base = 10;
  bool negative = false;
  unsigned long long magnitude = 0;
  switch (conversion.letter) {
    case 'd':
    case 'i': {
      const long long v = Signed(value, conversion.length);
      negative = v < 0;
      // Negated in unsigned arithmetic, so that the least value has one.
      magnitude = negative ? 0 - static_cast<unsigned long long>(v)
                           : static_cast<unsigned long long>(v);
      break;
    }
    case 'o':
      base = 8;
      magnitude = Unsigned(value, conversion.length);
      break;
    case 'u':
      magnitude = Unsigned(value, conversion.length);
      break;
    case 'x':
      base = 16;
      magnitude = Unsigned(value, conversion.length);
      break;
    default:
      return false;
  }
  char* const end = text.digits + sizeof text.digits;
  char* first = end;
  // A precision of 0 writes no digit for 0.
  if (magnitude != 0 || !conversion.hasPrecision || conversion.precision != 0) {
    first = base == 10  ? WriteDigits<10>(magnitude, end)
            : base == 8 ? WriteDigits<8>(magnitude, end)
                        : WriteDigits<16>(magnitude, end);
  }
  text.body = first;
  text.bodyLength = static_cast<std::size_t>(end - first);
  if (conversion.letter == 'd' || conversion.letter == 'i') {
    SetSign(conversion, negative, text);
  }
  // Precision counts digits only, not the sign: precision 5 with -42 adds 3 zeros, giving
  // "-00042".
  if (conversion.hasPrecision && conversion.precision > text.bodyLength) {
    text.zeros = conversion.precision - text.bodyLength;
  }
  if (conversion.alternate) {
    // A precision may already have supplied the leading 0, so none is added then. The empty body
    // is tested before `*first`, which would otherwise read past the digits; 0 with precision 0
    // thus still shows "0".
    if (conversion.letter == 'o' && text.zeros == 0 &&
        (text.bodyLength == 0 || *first != '0')) {
      text.zeros = 1;  // octal shown with a leading 0
    } else if (conversion.letter == 'x' && magnitude != 0) {
      text.prefix[0] = '0';
      text.prefix[1] = 'x';
      text.prefixLength = 2;
    }
  }
  // An integer's precision switches the zero flag off: 42 with width 8, precision 3 and that flag
  // becomes "     042".
  Pad(conversion, !conversion.hasPrecision, text);
  return true;
}

bool FormatPlainString(const Conversion& conversion, const char* value,
                       PlainText& text) {
  if (value == nullptr || conversion.sign || conversion.space ||
      conversion.alternate || conversion.zero) {
    return false;
  }
  text.body = value;
  // With a precision, no byte beyond it is read, so the text needs no NUL within that range.
  text.bodyLength = conversion.hasPrecision
                        ? strnlen(value, conversion.precision)
                        : std::strlen(value);
  Pad(conversion, false, text);
  return true;
}

bool FormatPlainFixed(const Conversion& conversion, double value,
                      PlainText& text) {
  const std::size_t precision =
      conversion.hasPrecision ? conversion.precision : 6;
  if (!std::isfinite(value) || precision > kMostPlainPrecision ||
      !FixedLikeCharconv()) {
    return false;
  }
  char* const last = text.digits + sizeof text.digits;
  // The sign is left to the prefix so that padding zeros can follow it, and one byte stays free
  // for the point appended below.
  const auto [end, error] =
      std::to_chars(text.digits, last - 1, std::fabs(value),
                    std::chars_format::fixed, static_cast<int>(precision));
  if (error != std::errc()) return false;
  char* stop = end;
  // With precision 0 to_chars writes no point, so the alternate flag adds it: 3 becomes "3.".
  if (precision == 0 && conversion.alternate) *stop++ = '.';
  text.body = text.digits;
  text.bodyLength = static_cast<std::size_t>(stop - text.digits);
  // signbit also catches negative zero, which prints as "-0.000000"; a comparison with 0 would
  // lose its sign.
  SetSign(conversion, std::signbit(value), text);
  // Unlike integers, zero padding holds despite a precision: -3.14159 with width 7 and precision 2
  // gives "-003.14".
  Pad(conversion, true, text);
  return true;
}

void UsePlainConversions(bool use) noexcept {
  s_UsePlain.store(use, std::memory_order_relaxed);
}

bool UsesPlainConversions() noexcept {
  return s_UsePlain.load(std::memory_order_relaxed);
}

}  // namespace ryx::internal
