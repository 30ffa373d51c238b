// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "RyXlate.h"

namespace {

// Calls InsertVariableVA with the arguments given here.
void CallVA(char* buf, size_t size, const char* templ, ...) {
  va_list args;
  va_start(args, templ);
  CRyXlate::InsertVariableVA(buf, size, templ, args);
  va_end(args);
}

template <typename... Args>
std::string Fill(const char* templ, Args... args) {
  std::vector<char> buf(40000, 'Z');
  CallVA(buf.data(), buf.size(), templ, args...);
  return buf.data();
}

struct VaCase {
  const char* templ;
  const char* expected;
};

class TextAndNumberVaTest : public testing::TestWithParam<VaCase> {};

TEST_P(TextAndNumberVaTest, Fills) {
  EXPECT_EQ(Fill(GetParam().templ, "disk", 7), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextAndNumberVaTest,
    testing::Values(
        VaCase{"%s has %d files", "disk has 7 files"},
        VaCase{"%d:2 files on %s:1", "7 files on disk"},
        VaCase{"%s:1 and %s:1", "disk and disk"},
        // Unnumbered specifications count on regardless of numbered ones.
        VaCase{"%d:2 %s %d", "7 disk 7"},
        // A ":" without a digit stays text.
        VaCase{"%s:x %d", "disk:x 7"},
        // The spec runs to the first conversion letter.
        VaCase{"%-6s|%3d", "disk  |  7"},
        // An unfinished spec at the end is dropped, with the rest of it.
        VaCase{"%s %d 50%", "disk 7 50"},
        VaCase{"%s rate: %4.5e", "disk rate: "}, VaCase{"%s %d %q", "disk 7 "},
        VaCase{"", ""}, VaCase{"plain", "plain"}));

TEST(TypedVa, FormatsAsTheStandardRoutine) {
  EXPECT_EQ(Fill("%.3f kg", 2.5), "2.500 kg");
  EXPECT_EQ(Fill("%%d", 5), "%d");
  EXPECT_EQ(Fill("[%-08.3f]", 2.5), "[2.500   ]");
  EXPECT_EQ(Fill("%lld", 1234567890123LL), "1234567890123");
  EXPECT_EQ(Fill("%%%5d", 42), "%   42");
  EXPECT_EQ(Fill("%x %o %u %c", 255, 8, 3000000000u, 'q'),
            "ff 10 3000000000 q");
  EXPECT_EQ(Fill("%zu/%jd/%hhd/%ld", static_cast<size_t>(7),
                 static_cast<intmax_t>(-8), 300, -9L),
            "7/-8/44/-9");
  EXPECT_EQ(Fill("%s:1 and %s:1", "x"), "x and x");
}

TEST(TypedVa, DigitZeroNamesTenthArgument) {
  EXPECT_EQ(Fill("%d:0", 100, 101, 102, 103, 104, 105, 106, 107, 108, 109),
            "109");
  // Positions no spec names are stepped as integer-class values.
  EXPECT_EQ(Fill("%d:3", 10, 20, 30), "30");
}

TEST(TypedVa, StepsEachPositionByItsClass) {
  // Doubles and integers travel in different registers and, beyond the
  // registers, share the stack: each position must be stepped as its type.
  EXPECT_EQ(Fill("%.1f:0 %d:9 %.1f:8 %d:7 %.1f:6 %d:5 %.1f:4 %d:3 %.1f:2 %d:1",
                 0, 1.5, 2, 3.5, 4, 5.5, 6, 7.5, 8, 9.5),
            "9.5 8 7.5 6 5.5 4 3.5 2 1.5 0");
  EXPECT_EQ(Fill("%f:2 %d:1", 3, 2.5), "2.500000 3");
  EXPECT_EQ(Fill("%s:3 %p:2 %.2f:1", 0.25, static_cast<void*>(nullptr), "t"),
            "t (nil) 0.25");
  // 64-bit integers and pointers step like int.
  EXPECT_EQ(Fill("%lld:2 %d:1 %s:3 %zu:4", 5, -1LL, "s", size_t{9}),
            "-1 5 s 9");
}

TEST(TypedVa, CopyZeroFillsAndCuts) {
  std::vector<char> buf(16, 'Z');
  CallVA(buf.data(), 4, "abcdef");
  EXPECT_EQ(std::string(buf.data(), 4), std::string("abc\0", 4));
  EXPECT_EQ(buf[4], 'Z');
  CallVA(buf.data(), 8, "%s", "ab");
  for (size_t i = 2; i < 8; ++i) EXPECT_EQ(buf[i], '\0') << i;
  EXPECT_EQ(buf[8], 'Z');
  char keep[4] = "old";
  CallVA(keep, 0, "%s", "x");
  EXPECT_STREQ(keep, "old");
  CallVA(nullptr, 4, "%s", "x");
  CallVA(keep, sizeof keep, nullptr);
  EXPECT_STREQ(keep, "");
}

// More pieces than a usual template has, each position used many times.
TEST(TypedVa, ManyPiecesKeepTheTemplatesOrder) {
  std::string templ;
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    templ += "<%s:1 %d:2>";
    expected += "<disk 7>";
  }
  EXPECT_EQ(Fill(templ.c_str(), "disk", 7), expected);
}

TEST(TypedVa, InsertIsCutToWorkBuffer) {
  const std::string longText(20000, 'w');
  EXPECT_EQ(Fill("%s|end", longText.c_str()), std::string(16383, 'w') + "|end");
  EXPECT_EQ(Fill("%16383d|end", 5), std::string(16382, ' ') + "5|end");
  // Sign and zeros make 16384 bytes: the cut falls inside the zeros.
  EXPECT_EQ(Fill("%+.16383d|end", 5), "+" + std::string(16382, '0') + "|end");
  EXPECT_EQ(Fill("%-16383.40f|end", 1.0).size(), 16383u + 4u);
  EXPECT_EQ(Fill("%.16383f|end", 1.0).size(), 16383u + 4u);
}

// Specifications that could write memory, read arguments never passed or
// read an argument as another type are written out as text; everything
// around them is formatted as usual.
class DangerousSpecTest : public testing::TestWithParam<const char*> {};

TEST_P(DangerousSpecTest, WrittenAsTextRestIntact) {
  const std::string spec = GetParam();
  const std::string templ = "a " + spec + " b %s c %.1f";
  const std::string expected = "a " + spec + " b ok c 1.5";
  if (spec.back() == 'f') {
    // The letter makes position 0 a double.
    EXPECT_EQ(Fill(templ.c_str(), 2.5, "ok", 1.5), expected);
    return;
  }
  int sentinel = 12345;
  // Position 0 gets a pointer to the sentinel: what "%n" would write to.
  EXPECT_EQ(Fill(templ.c_str(), &sentinel, "ok", 1.5), expected);
  EXPECT_EQ(sentinel, 12345);
}

INSTANTIATE_TEST_SUITE_P(
    Specs, DangerousSpecTest,
    testing::Values("%nd", "%hnd", "%lnx", "%%%nd", "%*d", "%-*.*s", "%.*p",
                    "%2$d", "%1$s", "%abd", "%e|%d", "%Xd", "%5%d", "%Lf",
                    "%llf", "%ls", "%lc", "%lp", "%hhp", "%zs", "%llld", "%'d",
                    "%Id", "%100000d", "%.100000f", "%2147483648d",
                    "%.99999999999999999999s", "%16384x"));

// A value of one of the types a valid specification reads.
struct Value {
  enum Kind {
    kInt,
    kLong,
    kLongLong,
    kIntMax,
    kSize,
    kPtrdiff,
    kDouble,
    kText,
    kPointer
  } kind = kInt;
  long long integer = 0;
  double floating = 0;
  std::string text;
};

template <typename F>
void WithValue(const Value& v, F f) {
  switch (v.kind) {
    case Value::kInt:
      return f(static_cast<int>(v.integer));
    case Value::kLong:
      return f(static_cast<long>(v.integer));
    case Value::kLongLong:
      return f(v.integer);
    case Value::kIntMax:
      return f(static_cast<intmax_t>(v.integer));
    case Value::kSize:
      return f(static_cast<size_t>(v.integer));
    case Value::kPtrdiff:
      return f(static_cast<ptrdiff_t>(v.integer));
    case Value::kDouble:
      return f(v.floating);
    case Value::kText:
      return f(v.text.c_str());
    case Value::kPointer:
      return f(reinterpret_cast<void*>(static_cast<uintptr_t>(v.integer)));
  }
}

// A random valid specification and a value of the type it reads.
class SpecGenerator {
 public:
  explicit SpecGenerator(unsigned seed) : m_Random(seed) {}

  std::string Next(Value& value) {
    std::string spec = "%";
    for (int n = Below(4); n > 0; --n) spec += "-+ #0"[Below(5)];
    if (Below(2)) spec += std::to_string(Below(40));
    if (Below(2)) {
      spec += '.';
      if (Below(4)) spec += std::to_string(Below(25));
    }
    const char letter = "cdiopuxsf"[Below(9)];
    value = Value();
    value.kind = Value::kInt;
    switch (letter) {
      case 'c':
        value.integer = 32 + Below(95);
        break;
      case 's':
        value.kind = Value::kText;
        for (int n = Below(30); n > 0; --n) value.text += char('a' + Below(26));
        break;
      case 'p':
        value.kind = Value::kPointer;
        value.integer = Below(2) ? 0 : Wide();
        break;
      case 'f': {
        if (Below(2)) spec += 'l';
        value.kind = Value::kDouble;
        const double scale[] = {1e-3, 1.0, 1e6, 1e15};
        value.floating = (Wide() % 2000000 - 1000000) * scale[Below(4)] / 7.0;
        break;
      }
      default: {
        static const char* const kLengths[] = {"",   "hh", "h", "l",
                                               "ll", "j",  "z", "t"};
        static const Value::Kind kKinds[] = {
            Value::kInt,      Value::kInt,    Value::kInt,  Value::kLong,
            Value::kLongLong, Value::kIntMax, Value::kSize, Value::kPtrdiff};
        const int length = Below(8);
        spec += kLengths[length];
        value.kind = kKinds[length];
        value.integer = Wide();
        if (value.kind == Value::kInt || Below(3) == 0) {
          value.integer = static_cast<int>(value.integer);
        }
        break;
      }
    }
    spec += letter;
    return spec;
  }

 private:
  int Below(int n) { return static_cast<int>(m_Random() % n); }
  long long Wide() { return static_cast<long long>(m_Random()); }

  std::mt19937_64 m_Random;
};

std::string Direct(const std::string& spec, const Value& value) {
  char buf[512];
  WithValue(value,
            [&](auto x) { std::snprintf(buf, sizeof buf, spec.c_str(), x); });
  return buf;
}

TEST(TypedVaRandom, ValidSpecsMatchDirectFormatting) {
  SpecGenerator generator(20240611);
  for (int round = 0; round < 4000; ++round) {
    Value first;
    Value second;
    const std::string a = generator.Next(first);
    const std::string b = generator.Next(second);
    // The second value is shown first, so position 0 is stepped past first.
    const std::string templ = "[" + b + ":2](" + a + ":1)";
    const std::string expected =
        "[" + Direct(b, second) + "](" + Direct(a, first) + ")";
    char buf[1024];
    WithValue(first, [&](auto x) {
      WithValue(second,
                [&](auto y) { CallVA(buf, sizeof buf, templ.c_str(), x, y); });
    });
    ASSERT_EQ(std::string(buf), expected) << templ;
  }
}

}  // namespace
