// SPDX-License-Identifier: Apache-2.0
// Fuzzes the typed inserts, both forms, with a template built from the input
// and fixed, well-typed arguments: ints, doubles and texts in a fixed order
// (form A: argument k is an int, a double or a text as k % 3 is 0, 1 or 2;
// form B: see FormBClass). Before each call the template's conversions are
// rewritten so that each one consumes exactly the type it is given (the
// caller's side of the contract); everything else in the template stays as
// fuzzed.
//
// Checked for both forms: the buffer is NUL-terminated within `size`, and a
// small buffer holds the first size - 1 bytes of what a large one holds.
// Form A is also compared with a model of its two passes. Form B: every
// specification that printf would read as something other than one plain
// conversion of its argument ("n", "*", "$" or "L" between the "%" and the
// letter) must come out as literal text, never reach the formatter.
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RyXlate.h"
#include "fuzz_support.h"

namespace {

using ryx::fuzz::Check;

constexpr size_t kLargeBuffer = 1 << 17;

// The fixed arguments, by position.
// No 0: a "%c" of 0 would put a NUL inside the message and hide its tail.
const int kInts[] = {42, -7, 2147483647, 10, 65, 1};
const double kDoubles[] = {2.5, 1e300, -0.125, 0.0, 1e-9, 123456.789};
const char* const kTexts[] = {"disk", "", "a:b c", "x%sy", "\xc3\xa9t\xc3\xa9",
                              "z"};

int IntAt(size_t k) { return kInts[(k / 3) % 6]; }
double DoubleAt(size_t k) { return kDoubles[(k / 3) % 6]; }
const char* TextAt(size_t k) { return kTexts[(k / 3) % 6]; }

std::string CallBuffer(size_t size,
                       const std::function<void(char*, size_t)>& call) {
  if (size == 0) {
    call(nullptr, 0);
    return std::string();
  }
  std::unique_ptr<char[]> buf(new char[size]);
  std::memset(buf.get(), 0x55, size);
  call(buf.get(), size);
  size_t length = ::strnlen(buf.get(), size);
  Check(length < size, "typed inserts", "buffer not NUL-terminated");
  return std::string(buf.get(), length);
}

void CheckPrefix(const std::string& small, const std::string& large,
                 size_t size, const char* what) {
  if (size == 0) return;
  Check(small == large.substr(0, size - 1), what,
        "small buffer '" + small + "' vs '" + large + "'");
}

// ---- Form A ---------------------------------------------------------------

bool IsFormALetter(char c) {
  return std::strchr("difosx", c) != nullptr && c != 0;
}

// Rewrites the conversions so that the k-th takes argument k's type; the
// tenth and later are made plain text ("%q"), so at most 9 arguments are read.
std::string WellTypedFormA(std::string t) {
  size_t k = 0;
  for (size_t i = 0; i < t.size();) {
    if (t[i] != '%') {
      ++i;
      continue;
    }
    if (i + 1 < t.size() && IsFormALetter(t[i + 1])) {
      char& c = t[i + 1];
      if (k >= 9) {
        c = 'q';
      } else if (k % 3 == 0) {
        if (c == 'f' || c == 's') c = 'd';
      } else if (k % 3 == 1) {
        c = 'f';
      } else {
        c = 's';
      }
      ++k;
    }
    i += 2;
  }
  return t;
}

// The two passes of form A. `exact` goes false when a referenced slot holds
// a number too long for the 256-byte work buffer (its form is the
// implementation's choice).
std::string ModelFormA(const std::string& t, bool& exact) {
  std::string slot[9];
  bool slotLong[9] = {};
  size_t k = 0;
  for (size_t i = 0; i < t.size(); i += 2) {
    while (i < t.size() && t[i] != '%') ++i;
    if (i + 1 >= t.size()) break;
    char c = t[i + 1];
    if (!IsFormALetter(c)) continue;
    char work[512];
    switch (c) {
      case 'd':
      case 'i':
        std::snprintf(work, sizeof work, "%d", IntAt(k));
        break;
      case 'o':
        std::snprintf(work, sizeof work, "%o", IntAt(k));
        break;
      case 'x':
        std::snprintf(work, sizeof work, "%x", IntAt(k));
        break;
      case 'f':
        std::snprintf(work, sizeof work, "%f", DoubleAt(k));
        break;
      default:
        std::snprintf(work, sizeof work, "%s", TextAt(k));
        break;
    }
    if (k < 9) {
      slot[k] = work;
      slotLong[k] = slot[k].size() >= 256;
    }
    ++k;
  }
  exact = true;
  std::string out;
  for (size_t i = 0; i < t.size();) {
    if (t[i] != '%') {
      out += t[i++];
      continue;
    }
    if (i + 1 >= t.size()) break;
    if (!IsFormALetter(t[i + 1])) {
      i += 2;
      continue;
    }
    if (i + 2 >= t.size()) break;
    if (t[i + 2] != ':') {
      i += 3;
      continue;
    }
    if (i + 3 >= t.size()) break;
    char d = t[i + 3];
    if (d >= '1' && d <= '9') {
      size_t n = static_cast<size_t>(d - '1');
      if (slotLong[n]) exact = false;
      out += slot[n];
    }
    i += 4;
  }
  return out;
}

void FormA(const std::string& fuzzed, size_t smallSize) {
  const std::string t = WellTypedFormA(fuzzed);
  auto call = [&](char* buf, size_t n) {
    CRyXlate::InsertVariable(buf, n, t.c_str(), IntAt(0), DoubleAt(1),
                             TextAt(2), IntAt(3), DoubleAt(4), TextAt(5),
                             IntAt(6), DoubleAt(7), TextAt(8));
  };
  const std::string large = CallBuffer(kLargeBuffer, call);
  CheckPrefix(CallBuffer(smallSize, call), large, smallSize, "form A prefix");
  bool exact = true;
  const std::string expected = ModelFormA(t, exact);
  if (exact && expected.size() < kLargeBuffer) {
    Check(large == expected, "form A model",
          "template '" + t + "' got '" + large + "' want '" + expected + "'");
  }
}

// ---- Form B ---------------------------------------------------------------

constexpr size_t kFormBArgs = 16;
// The highest position a template may name: "*" may read two more.
constexpr size_t kFormBMaxPosition = kFormBArgs - 3;

bool IsFormBLetter(char c) {
  return c != 0 && std::strchr("cdiopuxsf", c) != nullptr;
}

struct Spec {
  size_t begin;     // the "%"
  size_t letter;    // the conversion letter
  size_t position;  // the argument it names
};

// Parses the specifications as form B does.
std::vector<Spec> ParseFormB(const std::string& t) {
  std::vector<Spec> specs;
  size_t sequential = 0;
  for (size_t i = 0; i < t.size();) {
    if (t[i] != '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < t.size() && !IsFormBLetter(t[j])) ++j;
    if (j >= t.size()) break;
    size_t next = j + 1;
    size_t position;
    if (next + 1 < t.size() && t[next] == ':' && t[next + 1] >= '0' &&
        t[next + 1] <= '9') {
      position =
          t[next + 1] == '0' ? 9 : static_cast<size_t>(t[next + 1] - '1');
      next += 2;
    } else {
      position = sequential++;
    }
    specs.push_back({i, j, position});
    i = next;
  }
  return specs;
}

// The class of the argument at `position`: 0 int, 1 double, 2 text. A
// position no specification names is stepped over as an integer-class value,
// so doubles sit only where a ":N" suffix can always name them.
int FormBClass(size_t position) {
  if (position == 1 || position == 4 || position == 7) return 1;
  return position % 3 == 2 ? 2 : 0;
}

// Makes every specification read exactly the type of the argument at its
// position, turns those naming positions beyond the arguments given into
// plain text, and names every double up to the highest position (with a
// "%f:N" at the end) so that none is stepped over as an integer.
std::string WellTypedFormB(std::string t) {
  for (bool changed = true; changed;) {
    changed = false;
    for (const Spec& s : ParseFormB(t)) {
      if (s.position > kFormBMaxPosition) {
        t[s.begin] = '#';
        changed = true;
        break;
      }
    }
  }
  size_t highest = 0;
  bool named[kFormBArgs] = {};
  for (const Spec& s : ParseFormB(t)) {
    char& c = t[s.letter];
    switch (FormBClass(s.position)) {
      case 0:
        if (c == 's' || c == 'f') c = 'd';
        break;
      case 1:
        c = 'f';
        break;
      default:
        c = 's';
        break;
    }
    named[s.position] = true;
    if (s.position > highest) highest = s.position;
  }
  // An unfinished "%" at the end takes the appended letter as its own; the
  // ":N" after it still names the position.
  for (size_t p : {size_t{1}, size_t{4}, size_t{7}}) {
    if (p <= highest && !named[p]) t += "%f:" + std::to_string(p + 1);
  }
  return t;
}

void CallFormB(char* buf, size_t size, const char* templ, ...) {
  va_list args;
  va_start(args, templ);
  CRyXlate::InsertVariableVA(buf, size, templ, args);
  va_end(args);
}

void FormB(const std::string& fuzzed, size_t smallSize) {
  const std::string t = WellTypedFormB(fuzzed);
  auto call = [&](char* buf, size_t n) {
    CallFormB(buf, n, t.c_str(), IntAt(0), DoubleAt(1), TextAt(2), IntAt(3),
              DoubleAt(4), TextAt(5), IntAt(6), DoubleAt(7), TextAt(8),
              IntAt(9), IntAt(10), TextAt(11), IntAt(12), IntAt(13), TextAt(14),
              IntAt(15));
  };
  const std::string large = CallBuffer(kLargeBuffer, call);
  CheckPrefix(CallBuffer(smallSize, call), large, smallSize, "form B prefix");
  if (large.size() + 1 >= kLargeBuffer) return;
  for (const Spec& s : ParseFormB(t)) {
    const std::string body = t.substr(s.begin + 1, s.letter - s.begin - 1);
    // "%%" pairs inside a specification are plain text to printf; only a
    // single conversion is judged here.
    if (body.find('%') != std::string::npos) continue;
    if (body.find_first_of("n*$L") == std::string::npos) continue;
    const std::string spec = t.substr(s.begin, s.letter - s.begin + 1);
    Check(
        large.find(spec) != std::string::npos, "form B unfit specification",
        "template '" + t + "': '" + spec + "' not literal in '" + large + "'");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ryx::fuzz::InputReader in(data, size);
  const uint8_t mode = in.Byte();
  const size_t smallSize = in.Byte();
  std::string templ = in.Rest();
  templ.resize(std::strlen(templ.c_str()));  // a C template ends at its NUL
  if (mode & 1) FormA(templ, smallSize);
  if (mode & 2) FormB(templ, smallSize);
  if ((mode & 3) == 0) {
    FormA(templ, smallSize);
    FormB(templ, smallSize);
  }
  return 0;
}
