// SPDX-License-Identifier: Apache-2.0
// Positional inserts: fills a message template with numbered or sequential
// placeholders from a list of insert strings.
//
// The template grammar is the rules' (rules/message_template.h): the first
// "%" or "{" of the template fixes the style, "%0".."%99" and "{0}".."{99}"
// name inserts, "%s" takes the next one in turn. A placeholder whose insert
// is absent (out of range or null) stays as written. Inserts from the next
// sequential index on that the template never reached are listed at the end:
// " (a, b)" — a null one among them is listed as an empty text, so the list
// keeps one entry per position.
#include "messages/positional_inserts.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "rules/message_template.h"

namespace {

// Fills `templ` into `out`.
void FillTemplate(std::string& out, const char* templ, std::size_t count,
                  const char** args) {
  if (args == nullptr) count = 0;
  out.clear();
  // Room for the template and each insert once, so that a usual message is
  // built in one allocation instead of growing step by step.
  std::size_t room = templ == nullptr ? 0 : std::strlen(templ);
  for (std::size_t i = 0; i < count; ++i) {
    if (args[i] != nullptr) room += std::strlen(args[i]) + 2;
  }
  out.reserve(room + 2);
  const std::size_t next =
      ryx::TokenizePositional(templ, [&](const ryx::PositionalToken& token) {
        if (token.kind == ryx::PositionalToken::Kind::kInsert &&
            token.index < count && args[token.index] != nullptr) {
          out += args[token.index];
        } else {
          out += token.written;
        }
      });
  // The inserts the template never reached by position.
  if (count <= next) return;
  if (!out.empty()) out += ' ';
  out += '(';
  for (std::size_t i = next; i < count; ++i) {
    if (i != next) out += ", ";
    if (args[i] != nullptr) out += args[i];
  }
  out += ')';
}

}  // namespace

namespace ryx::internal {

void FillPositional(std::string& out, const char* templ, std::size_t count,
                    const char** args) {
  // Built aside so that `out` keeps its text if an allocation fails.
  std::string message;
  FillTemplate(message, templ, count, args);
  out.swap(message);
}

void FillPositional(std::string& out, const char* templ,
                    const PointerInserts& inserts) {
  const char* args[kPointerInserts];
  std::size_t count = 0;
  for (std::size_t i = 0; i < kPointerInserts; ++i) {
    args[i] = inserts[i];
    if (args[i] != nullptr) count = i + 1;
  }
  FillPositional(out, templ, count, args);
}

}  // namespace ryx::internal
