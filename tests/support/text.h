// SPDX-License-Identifier: Apache-2.0
// Test support: texts as the tests compare them.
#ifndef RYXLATE_TESTS_SUPPORT_TEXT_H_
#define RYXLATE_TESTS_SUPPORT_TEXT_H_

#include <string>
#include <vector>

namespace ryx::test {

// `text`, or "(null)" for a null answer, so that a miss compares and prints
// as a text.
std::string Text(const char* text);

// The lines of `text` without their line feeds; a last line without one
// counts too, and an empty text has no lines.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace ryx::test

#endif  // RYXLATE_TESTS_SUPPORT_TEXT_H_
