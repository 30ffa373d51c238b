// SPDX-License-Identifier: Apache-2.0
// The buffer forms of the positional inserts: the message is built with the
// core of positional_inserts.cpp and copied into the caller's buffer.
#include <algorithm>
#include <cstddef>
#include <string>

#include "RyXlate.h"
#include "common/buffer_copy.h"
#include "messages/positional_inserts.h"

namespace {
// The string-array form takes no more inserts than the pointer form.
constexpr std::size_t kMostStringInserts = ryx::internal::kPointerInserts;
}  // namespace

void CRyXlate::Insert(char* buf, size_t size, const char* templ, const char* a0,
                      const char* a1, const char* a2, const char* a3,
                      const char* a4, const char* a5, const char* a6,
                      const char* a7, const char* a8, const char* a9,
                      const char* a10, const char* a11, const char* a12) {
  if (!ryx::internal::IsWritableBuffer(buf, size)) return;
  std::string message;
  ryx::internal::FillPositional(
      message, templ, {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12});
  ryx::internal::CopyMessage(buf, size, message);
}

void CRyXlate::FormatMessage(char* buf, size_t size, const char* templ,
                             size_t count, const char** args) {
  if (!ryx::internal::IsWritableBuffer(buf, size)) return;
  std::string message;
  ryx::internal::FillPositional(message, templ, count, args);
  ryx::internal::CopyMessage(buf, size, message);
}

void CRyXlate::FormatMessage(char* buf, size_t size, const char* templ,
                             size_t count, const std::string* args) {
  if (!ryx::internal::IsWritableBuffer(buf, size)) return;
  const std::size_t used =
      args == nullptr ? 0 : std::min(count, kMostStringInserts);
  const char* texts[kMostStringInserts] = {};
  for (std::size_t i = 0; i < used; ++i) texts[i] = args[i].c_str();
  std::string message;
  ryx::internal::FillPositional(message, templ, used, texts);
  ryx::internal::CopyMessage(buf, size, message);
}
