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
#include <cstddef>
#include <string>
#include <string_view>

#include "dictionary/real_xlate.h"
#include "rules/message_template.h"

namespace {

constexpr std::size_t kPointerInserts = 13;

// Fills `templ` into `out`.
void FillTemplate(std::string& out, const char* templ, std::size_t count,
                  const char** args) {
  if (args == nullptr) count = 0;
  out.clear();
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

void CRealRyXlate::Insert(std::string& out, const char* templ, size_t count,
                          const char** args) {
  // Built aside so that `out` keeps its text if an allocation fails.
  std::string message;
  FillTemplate(message, templ, count, args);
  out.swap(message);
}

void CRealRyXlate::Insert(std::string& out, const char* templ, const char* a0,
                          const char* a1, const char* a2, const char* a3,
                          const char* a4, const char* a5, const char* a6,
                          const char* a7, const char* a8, const char* a9,
                          const char* a10, const char* a11, const char* a12) {
  const char* args[kPointerInserts] = {a0, a1, a2, a3,  a4,  a5, a6,
                                       a7, a8, a9, a10, a11, a12};
  std::size_t count = kPointerInserts;
  while (count != 0 && args[count - 1] == nullptr) --count;
  Insert(out, templ, count, args);
}
