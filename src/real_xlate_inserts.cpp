// SPDX-License-Identifier: Apache-2.0
// Where the dictionary side meets the messages side: the dictionary
// translator carries the two positional insert forms among its members, and
// they forward to the messages side's core. Defined on the top floor so that
// neither side includes the other.
#include <string>

#include "dictionary/real_xlate.h"
#include "messages/positional_inserts.h"

void CRealRyXlate::Insert(std::string& out, const char* templ, size_t count,
                          const char** args) {
  ryx::internal::FillPositional(out, templ, count, args);
}

void CRealRyXlate::Insert(std::string& out, const char* templ, const char* a0,
                          const char* a1, const char* a2, const char* a3,
                          const char* a4, const char* a5, const char* a6,
                          const char* a7, const char* a8, const char* a9,
                          const char* a10, const char* a11, const char* a12) {
  ryx::internal::FillPositional(
      out, templ, {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12});
}
