// SPDX-License-Identifier: Apache-2.0
// The core of the positional inserts: a message template filled with
// numbered or sequential placeholders from a list of insert strings (the
// template grammar is the rules', rules/message_template.h). Every
// positional form of the interface builds its message with these.
#ifndef RYXLATE_MESSAGES_POSITIONAL_INSERTS_H_
#define RYXLATE_MESSAGES_POSITIONAL_INSERTS_H_

#include <array>
#include <cstddef>
#include <string>

namespace ryx::internal {

// The most inserts of the pointer forms.
inline constexpr std::size_t kPointerInserts = 13;
using PointerInserts = std::array<const char*, kPointerInserts>;

// Fills `templ` with the first `count` of `args` and replaces `out` with the
// message. A null `templ` is the empty template; null `args` is no inserts;
// a null insert is absent. `out` keeps its text when an allocation fails
// (std::bad_alloc is thrown). Thread-safe: touches nothing shared.
void FillPositional(std::string& out, const char* templ, std::size_t count,
                    const char** args);

// The same with up to 13 inserts; the count is one more than the position
// of the last non-null one.
void FillPositional(std::string& out, const char* templ,
                    const PointerInserts& inserts);

}  // namespace ryx::internal

#endif  // RYXLATE_MESSAGES_POSITIONAL_INSERTS_H_
