// SPDX-License-Identifier: Apache-2.0
// Compares the conversions the typed inserts write themselves with the
// standard routine: a specification built from the input (flags, width,
// precision, length modifier, one of the letters d i o u x s f) and a value
// taken from the input. Whenever a Format* function accepts the pair, its
// bytes must be exactly those of snprintf; and the public function must write
// the same message with the fast path on and off.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "RyXlate.h"
#include "fuzz_support.h"
#include "messages/plain_conversions.h"
#include "rules/printf_conversion.h"

namespace {

using ryx::fuzz::Check;
using ryx::fuzz::InputReader;

uint64_t Bits(InputReader& in) {
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value = value << 8 | in.Byte();
  return value;
}

// What snprintf writes for `spec` and `value`, however long (a text of the
// input may be longer than any fixed buffer).
template <class T>
std::string Standard(const std::string& spec, T value) {
  const int n = std::snprintf(nullptr, 0, spec.c_str(), value);
  if (n < 0) return std::string();
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), spec.c_str(), value);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string Rendered(const ryx::internal::PlainText& text) {
  std::string out(text.size(), '?');
  text.WriteTo(out.data(), out.size());
  return out;
}

std::string Message(const char* templ, ...) {
  char buf[1024];
  va_list args;
  va_start(args, templ);
  CRyXlate::InsertVariableVA(buf, sizeof buf, templ, args);
  va_end(args);
  return buf;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputReader in(data, size);
  std::string spec = "%";
  static const char kFlags[] = "-+ #0";
  for (std::size_t n = in.Below(4); n > 0; --n) spec += kFlags[in.Below(5)];
  if (in.Below(2) != 0) spec += std::to_string(in.Below(40));
  if (in.Below(2) != 0) spec += "." + std::to_string(in.Below(70));
  const char letter = "diouxsf"[in.Below(7)];
  static const char* const kLengths[] = {"", "hh", "h", "l", "ll", "z", "j"};
  if (letter != 's' && letter != 'f') spec += kLengths[in.Below(7)];
  spec += letter;
  const uint64_t bits = Bits(in);
  const std::string text = in.Rest();

  ryx::internal::Conversion conversion;
  if (!ryx::internal::ReadSafeConversion(spec, conversion)) return 0;
  ryx::internal::PlainText plain;
  std::string expected;
  bool accepted = false;
  if (letter == 's') {
    accepted =
        ryx::internal::FormatPlainString(conversion, text.c_str(), plain);
    expected = Standard(spec, text.c_str());
  } else if (letter == 'f') {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    accepted = ryx::internal::FormatPlainFixed(conversion, value, plain);
    expected = Standard(spec, value);
  } else {
    // As the typed inserts read the argument: an int up to "h", 64 bits from
    // "l" on.
    const bool narrow =
        conversion.length == ryx::internal::Conversion::Length::kNone ||
        conversion.length == ryx::internal::Conversion::Length::kChar ||
        conversion.length == ryx::internal::Conversion::Length::kShort;
    const long long value =
        narrow ? static_cast<int>(bits) : static_cast<long long>(bits);
    accepted = ryx::internal::FormatPlainInteger(conversion, value, plain);
    expected = narrow ? Standard(spec, static_cast<int>(value))
                      : Standard(spec, value);
  }
  if (accepted) {
    Check(Rendered(plain) == expected, "plain conversion",
          spec + ": '" + Rendered(plain) + "' vs '" + expected + "'");
  }

  // The public function, with the fast path and without it.
  const std::string templ = "<" + spec + ">";
  std::string both[2];
  for (const bool use : {true, false}) {
    ryx::internal::UsePlainConversions(use);
    if (letter == 's') {
      both[use] = Message(templ.c_str(), text.c_str());
    } else if (letter == 'f') {
      double value;
      std::memcpy(&value, &bits, sizeof value);
      both[use] = Message(templ.c_str(), value);
    } else {
      both[use] = Message(templ.c_str(), static_cast<long long>(bits));
    }
  }
  ryx::internal::UsePlainConversions(true);
  Check(both[0] == both[1], "typed inserts, both paths",
        templ + ": '" + both[1] + "' vs '" + both[0] + "'");
  return 0;
}
