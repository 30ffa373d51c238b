// SPDX-License-Identifier: Apache-2.0
#include "rules/log_text.h"

namespace ryx {

// Joins the pieces from WriteLogText; escapes can grow the string past the reserved size.
std::string LogText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  WriteLogText(text, [&out](std::string_view piece) { out.append(piece); });
  return out;
}

}  // namespace ryx
