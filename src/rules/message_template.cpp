// SPDX-License-Identifier: Apache-2.0
#include "rules/message_template.h"

namespace ryx {

// Maps a conversion letter to its argument class. TokenizeTypedSpecifications scans past
// characters until this returns true; a false result leaves `argument` unchanged.
bool TypedArgumentOf(char letter, TypedArgument& argument) {
  switch (letter) {
    case 'c':
    case 'd':
    case 'i':
    case 'o':
    case 'p':
    case 'u':
    case 'x':
      argument = TypedArgument::kInteger;
      return true;
    case 's':
      argument = TypedArgument::kText;
      return true;
    case 'f':
      argument = TypedArgument::kFloating;
      return true;
    default:
      return false;
  }
}

}  // namespace ryx
