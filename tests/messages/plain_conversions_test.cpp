// SPDX-License-Identifier: Apache-2.0
// The conversions written without vsnprintf give its bytes exactly, over
// every combination of flags, widths, precisions and length modifiers, on
// the values where digit, sign and padding rules meet their edges.
#include "messages/plain_conversions.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfenv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "RyXlate.h"
#include "rules/printf_conversion.h"
#include "support/temp_tree.h"

namespace {

using ryx::internal::Conversion;
using ryx::internal::PlainText;

// The combined entries set flags against each other: '-' cancels '0', '+' overrides the space, and
// the last one carries all five at once.
const char* const kFlags[] = {"",   "-",  "+",  " ",  "#",  "0",    "-0",
                              "+0", " 0", "#0", "-#", "+ ", "-+ #0"};
// 24 is wider than any 64-bit value in these tests, whose longest form is 22 octal digits and a
// '0' prefix, so it pads unless a precision of 30 makes the number longer.
const char* const kWidths[] = {"", "1", "6", "24"};

// T fixes the type that goes through the variadic call, so the caller must pass a value of the
// type that the spec reads.
template <class T>
std::string Standard(const std::string& spec, T value) {
  char buf[512];
  std::snprintf(buf, sizeof buf, spec.c_str(), value);
  return buf;
}

// The buffer has exactly size() bytes, with no room for a NUL. The '?' filling makes a byte that
// WriteTo skips show up as a difference.
std::string Rendered(const PlainText& text) {
  std::string out(text.size(), '?');
  EXPECT_EQ(text.WriteTo(out.data(), out.size()), out.size());
  return out;
}

// A refused spec is reported here, but the caller goes on with whatever the conversion then holds.
Conversion Read(const std::string& spec) {
  Conversion conversion;
  EXPECT_TRUE(ryx::internal::ReadSafeConversion(spec, conversion)) << spec;
  return conversion;
}

TEST(PlainConversions, IntegersMatchTheStandardRoutine) {
  // The test passes a long long for l, ll, j, z and t alike, which relies on all of them being 64
  // bits wide.
  const char* const lengths[] = {"", "hh", "h", "l", "ll", "j", "z", "t"};
  // "." and ".0" both mean precision zero, where the value 0 prints no digits at all, except that
  // "%#.0o" still prints "0". ".30" asks for more digits than any value has and also exceeds the
  // widest width.
  const char* const precisions[] = {"", ".", ".0", ".1", ".5", ".30"};
  const long long values[] = {0,
                              1,
                              -1,
                              7,
                              8,
                              255,
                              256,
                              -128,
                              32767,
                              -32768,
                              65535,
                              INT_MAX,
                              INT_MIN,
                              UINT_MAX,
                              LLONG_MAX,
                              LLONG_MIN,
                              0x123456789abcdefLL};
  for (const char letter : std::string("dioux")) {
    for (const std::string length : lengths) {
      // An argument for no length, h or hh arrives as an int after promotion, so these three share
      // one path.
      const bool narrow = length.empty() || length[0] == 'h';
      for (const std::string flags : kFlags) {
        for (const std::string width : kWidths) {
          for (const std::string precision : precisions) {
            const std::string spec =
                "%" + flags + width + precision + length + letter;
            const Conversion conversion = Read(spec);
            for (const long long raw : values) {
              // Cutting to int keeps the value within what a real call could pass: UINT_MAX
              // becomes -1 and LLONG_MIN becomes 0. The cut to short or char is left to the code
              // under test, so 65535 with "%hhd" must print -1.
              const long long value = narrow ? static_cast<int>(raw) : raw;
              PlainText text;
              ASSERT_TRUE(
                  ryx::internal::FormatPlainInteger(conversion, value, text));
              // snprintf must get an int again here, since a long long would not match what the
              // spec reads from the variadic arguments.
              const std::string expected =
                  narrow ? Standard(spec, static_cast<int>(value))
                         : Standard(spec, value);
              ASSERT_EQ(Rendered(text), expected) << spec << " of " << raw;
            }
          }
        }
      }
    }
  }
}

TEST(PlainConversions, FixedMatchesTheStandardRoutine) {
  // No precision means 6 digits. 60 is the greatest one expected to be handled here;
  // LeftToTheStandardRoutine checks that 61 is refused.
  const char* const precisions[] = {"",   ".",  ".0",  ".1",
                                    ".2", ".6", ".17", ".60"};
  // Halfway cases that round to even, carries into a new digit, the least
  // and greatest magnitudes, negative zero and values that round to it.
  const double values[] = {0.0,
                           -0.0,
                           0.5,
                           1.5,
                           2.5,
                           0.125,
                           0.375,
                           9.995,
                           0.045,
                           99.5,
                           999.9996,
                           1e-7,
                           -1e-7,
                           -3.25,
                           56.78,
                           123456.789,
                           1e22,
                           4.35e15,
                           5e-324,
                           std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max()};
  for (const std::string length : {"", "l"}) {
    for (const std::string flags : kFlags) {
      for (const std::string width : kWidths) {
        for (const std::string precision : precisions) {
          const std::string spec =
              "%" + flags + width + precision + length + "f";
          const Conversion conversion = Read(spec);
          for (const double value : values) {
            PlainText text;
            ASSERT_TRUE(
                ryx::internal::FormatPlainFixed(conversion, value, text));
            // The longest result is the negative greatest double with 60 decimals: a sign, 309
            // digits, the point and 60 digits make 371 characters, which fits in 400. The resize
            // then drops the unused tail.
            std::string expected(400, '\0');
            expected.resize(static_cast<std::size_t>(std::snprintf(
                expected.data(), expected.size(), spec.c_str(), value)));
            ASSERT_EQ(Rendered(text), expected) << spec << " of " << value;
          }
        }
      }
    }
  }
}

TEST(PlainConversions, TextsMatchTheStandardRoutine) {
  // Width and precision count bytes, not characters: the last text has five bytes, so "%12s" puts
  // seven blanks before it.
  const char* const values[] = {"", "abc", "a longer text", "caf\xc3\xa9"};
  // Only '-' is tried, once and doubled, because FormatPlainString declines a flag such as '0'.
  for (const std::string flags : {"", "-", "--"}) {
    for (const std::string width : {"", "3", "12"}) {
      for (const std::string precision : {"", ".", ".0", ".2", ".20"}) {
        const std::string spec = "%" + flags + width + precision + "s";
        const Conversion conversion = Read(spec);
        for (const char* value : values) {
          PlainText text;
          ASSERT_TRUE(
              ryx::internal::FormatPlainString(conversion, value, text));
          ASSERT_EQ(Rendered(text), Standard(spec, value)) << spec;
        }
      }
    }
  }
}

TEST(PlainConversions, OutputIsCutWherePartsMeet) {
  PlainText text;
  // The result has three parts, "0x", six zeros and "ff", so the lengths 0 to 10 cut inside each
  // part and at each join.
  ASSERT_TRUE(ryx::internal::FormatPlainInteger(Read("%#010x"), 255, text));
  ASSERT_EQ(Rendered(text), "0x000000ff");
  for (std::size_t most = 0; most <= 10; ++most) {
    std::string out(12, '?');
    EXPECT_EQ(text.WriteTo(out.data() + 1, most), most);
    EXPECT_EQ(out.substr(1, most), std::string("0x000000ff").substr(0, most));
    // Whatever follows the cut must still be '?'. Even at the full length of 10 one such byte
    // remains to reveal a write past the limit.
    EXPECT_EQ(out.substr(1 + most), std::string(11 - most, '?')) << most;
  }
}

// What the fast forms leave to vsnprintf still comes out as vsnprintf
// writes it, through the public function.
void CallVA(char* buf, size_t size, const char* templ, ...) {
  // InsertVariableVA takes a va_list, so this wrapper builds one from ordinary arguments, whose
  // types must match the conversions in the template.
  va_list args;
  va_start(args, templ);
  CRyXlate::InsertVariableVA(buf, size, templ, args);
  va_end(args);
}

template <class T>
void ExpectAsStandard(const char* spec, T value) {
  char ours[256];
  CallVA(ours, sizeof ours, spec, value);
  EXPECT_EQ(std::string(ours), Standard(spec, value)) << spec;
}

TEST(PlainConversions, LeftToTheStandardRoutine) {
  PlainText text;
  // False means that the fast form declines the value or the spec. The calls further down send
  // such cases through the public function.
  EXPECT_FALSE(ryx::internal::FormatPlainString(Read("%s"), nullptr, text));
  EXPECT_FALSE(ryx::internal::FormatPlainString(Read("%05s"), "a", text));
  EXPECT_FALSE(ryx::internal::FormatPlainFixed(Read("%.61f"), 1.0, text));
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(ryx::internal::FormatPlainFixed(Read("%f"), inf, text));
  // The cast makes T a const char*; a bare nullptr would deduce another type.
  ExpectAsStandard("%s", static_cast<const char*>(nullptr));
  ExpectAsStandard("%.3s", static_cast<const char*>(nullptr));
  ExpectAsStandard("%+08f", -inf);
  ExpectAsStandard("% f", nan);
  // The bar after the conversion makes the padding on the right visible.
  ExpectAsStandard("%-8f|", -nan);
  ExpectAsStandard("%.61f", 0.1);
  ExpectAsStandard("%05s", "ab");
  ExpectAsStandard("%+ #s", "ab");
}

// The public function writes the same bytes with the conversions written here
// and with every conversion left to vsnprintf, cut buffers included.
TEST(PlainConversions, BothPathsOfTheTypedInsertsWriteTheSameBytes) {
  struct Case {
    const char* templ;
    const char* expected;
  };
  // Each template takes a text, an int, a double and a text.
  const Case cases[] = {
      {"%s holds %d files of %.2f MB in %s",
       "C: holds -42 files of 56.78 MB in tmp"},
      {"%-6s|%+05d|%08.3f|%.2s", "C:    |-0042|0056.780|tm"},
      {"%s:4 %s:1 %3.1f:3 %x:2 %o:2", "tmp C: 56.8 ffffffd6 37777777726"},
      {"%5s:1%hhd:2 %hu:2 %#x:2", "   C:-42 65494 0xffffffd6"},
  };
  for (const Case& c : cases) {
    for (const bool plain : {true, false}) {
      // The setting outlasts the loop, so it is switched back on below for the tests that follow.
      ryx::internal::UsePlainConversions(plain);
      // Size 9 leaves eight characters and the NUL, so the first template must give "C: holds".
      for (const std::size_t size : {std::size_t{256}, std::size_t{9}}) {
        char out[256];
        // A ":n" after a conversion picks the n-th argument, counted from 1: "%s:4" gives "tmp",
        // and "%x:2" prints -42 as ffffffd6.
        CallVA(out, size, c.templ, "C:", -42, 56.78, "tmp");
        EXPECT_EQ(std::string(out), std::string(c.expected).substr(0, size - 1))
            << c.templ << (plain ? " (plain) " : " (vsnprintf) ") << size;
      }
    }
  }
  ryx::internal::UsePlainConversions(true);
  EXPECT_TRUE(ryx::internal::UsesPlainConversions());
}

TEST(PlainConversions, FixedFollowsTheRoundingMode) {
  const int saved = std::fegetround();
  for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    // These values are exact in binary and lie halfway, so the mode alone decides: 0.125 gives
    // 0.13 upward and 0.12 otherwise. The negative value tells downward (-2.3) from toward zero
    // (-2.2).
    ExpectAsStandard("%.2f", 0.125);
    ExpectAsStandard("%.1f", -2.25);
    ExpectAsStandard("%.0f", 2.5);
  }
  std::fesetround(saved);
}

// Formats in a child process on a locale whose decimal point is a comma:
// an installed one, or one built into `tree` from the system's locale
// sources. Loading a locale from LOCPATH leaks a little inside the C library,
// so the child leaves with _exit. Returns what the child wrote, one result a
// line, or "" when no such locale is found.
std::string FormatWithDecimalComma(const ryx::test::TempTree& tree) {
  const char* const localedef = "/usr/bin/localedef";
  if (access(localedef, X_OK) == 0) {
    // The outcome is not checked here: if the build fails, newlocale finds nothing and the result
    // is "".
    ryx::test::RunChild(
        {localedef, "-i", "de_DE", "-f", "UTF-8", tree.Path("de_DE.UTF-8")}, {},
        tree.Root());
  }
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "";
  // The locale and LOCPATH are changed in the child only, so the other tests keep theirs.
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    locale_t comma = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", nullptr);
    if (comma == nullptr) {
      setenv("LOCPATH", tree.Root().c_str(), 1);
      comma = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", nullptr);
    }
    if (comma != nullptr) {
      uselocale(comma);
      char ours[64];
      CallVA(ours, sizeof ours, "%.2f|%d", 56.78, 1234567);
      std::string lines = std::string(ours) + "\n";
      CallVA(ours, sizeof ours, "%+09.3f", -2.5);
      lines += std::string(ours) + "\n" + Standard("%+09.3f", -2.5) + "\n";
      if (write(pipeEnds[1], lines.data(), lines.size()) < 0) _exit(2);
    }
    // A missing locale also exits with 0 but writes nothing, which the caller takes as a reason to
    // skip.
    _exit(0);
  }
  // While the parent holds the write end open, its read loop would never see the end of the pipe.
  close(pipeEnds[1]);
  std::string lines;
  char chunk[256];
  for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) {
    lines.append(chunk, static_cast<std::size_t>(n));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return lines;
}

TEST(PlainConversions, FixedFollowsTheThreadsDecimalPoint) {
  ryx::test::TempTree tree;
  const std::string lines = FormatWithDecimalComma(tree);
  if (lines.empty()) GTEST_SKIP() << "no locale with a decimal comma";
  // The last two lines are the library's and snprintf's forms of the same number, padded with
  // zeros after the sign to nine characters.
  EXPECT_EQ(lines, "56,78|1234567\n-0002,500\n-0002,500\n");
}

}  // namespace
