// SPDX-License-Identifier: Apache-2.0
// Fuzzes the positional inserts: the core FillPositional and its three
// buffer wrappers, with a template and inserts taken from the input.
//
// Input: one byte for the insert count (0 to 16), one for the buffer size,
// then NUL-separated pieces: the template, then the inserts; an insert piece
// that is exactly "\x01" stands for a null insert.
//
// Checked: every wrapper writes exactly the core's message, cut to the
// buffer, always NUL-terminated and never beyond `size` (the buffer is a heap
// block of exactly that size, so ASan sees any overrun); a template without
// "%" or "{" comes back unchanged, followed by the list of its inserts.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RyXlate.h"
#include "fuzz_support.h"
#include "messages/positional_inserts.h"

namespace {

using ryx::fuzz::Check;

// Runs `fill` on a heap buffer of exactly `size` bytes and checks that it
// holds `message` cut to size - 1 bytes and NUL-terminated.
template <typename Fill>
void CheckBufferCopy(size_t size, const std::string& message, Fill fill,
                     const char* what) {
  if (size == 0) {
    fill(nullptr, 0);  // nothing may be written, nothing may fail
    return;
  }
  std::unique_ptr<char[]> buf(new char[size]);
  std::memset(buf.get(), 0x55, size);
  fill(buf.get(), size);
  size_t length = ::strnlen(buf.get(), size);
  Check(length < size, what, "buffer not NUL-terminated");
  std::string expected = message.substr(0, size - 1);
  Check(std::string(buf.get(), length) == expected, what,
        "got '" + std::string(buf.get(), length) + "' want '" + expected + "'");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ryx::fuzz::InputReader in(data, size);
  const size_t count = in.Below(17);
  const size_t bufSize = in.Byte();
  const std::string templ = in.Piece('\0');
  std::vector<std::string> pieces;
  while (!in.AtEnd() && pieces.size() < count) pieces.push_back(in.Piece('\0'));
  pieces.resize(count);

  std::vector<const char*> args(count, nullptr);
  bool anyNull = false;
  for (size_t i = 0; i < count; ++i) {
    if (pieces[i] == "\x01") {
      anyNull = true;
    } else {
      args[i] = pieces[i].c_str();
    }
  }

  std::string core;
  ryx::internal::FillPositional(core, templ.c_str(), count, args.data());

  // A template with no introducer is copied, then every insert is listed.
  if (!anyNull && templ.find_first_of("%{") == std::string::npos) {
    std::string expected = templ;
    if (count > 0) {
      if (!expected.empty()) expected += ' ';
      expected += '(';
      for (size_t i = 0; i < count; ++i) {
        if (i > 0) expected += ", ";
        expected += pieces[i];
      }
      expected += ')';
    }
    Check(core == expected, "plain template", "got '" + core + "'");
  }

  // The array wrapper.
  CheckBufferCopy(
      bufSize, core,
      [&](char* buf, size_t n) {
        CRyXlate::FormatMessage(buf, n, templ.c_str(), count, args.data());
      },
      "FormatMessage(const char**)");

  // The 13-pointer forms: the count is one past the last non-null pointer.
  const char* a[13] = {};
  size_t counted = 0;
  for (size_t i = 0; i < count && i < 13; ++i) {
    a[i] = args[i];
    if (a[i] != nullptr) counted = i + 1;
  }
  std::string core13;
  ryx::internal::FillPositional(core13, templ.c_str(), counted, a);
  std::string viaPointers;
  ryx::internal::FillPositional(viaPointers, templ.c_str(),
                                {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                                 a[8], a[9], a[10], a[11], a[12]});
  Check(viaPointers == core13, "Insert(13 pointers)", viaPointers);
  CheckBufferCopy(
      bufSize, core13,
      [&](char* buf, size_t n) {
        CRyXlate::Insert(buf, n, templ.c_str(), a[0], a[1], a[2], a[3], a[4],
                         a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12]);
      },
      "CRyXlate::Insert");

  // The string-array form uses at most 13 strings, none of them null.
  std::vector<std::string> strings(pieces.begin(), pieces.end());
  std::vector<const char*> stringPtrs;
  for (const std::string& s : strings) stringPtrs.push_back(s.c_str());
  const size_t used = count < 13 ? count : 13;
  std::string coreStrings;
  ryx::internal::FillPositional(coreStrings, templ.c_str(), used,
                                stringPtrs.data());
  CheckBufferCopy(
      bufSize, coreStrings,
      [&](char* buf, size_t n) {
        CRyXlate::FormatMessage(buf, n, templ.c_str(), count,
                                strings.empty() ? nullptr : strings.data());
      },
      "FormatMessage(std::string*)");
  return 0;
}
