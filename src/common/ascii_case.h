// The ASCII case rules live with the other pure rules; this name stays for
// the code that still includes it from here.
#ifndef RYXLATE_COMMON_ASCII_CASE_H_
#define RYXLATE_COMMON_ASCII_CASE_H_

#include "rules/ascii_case.h"

#endif  // RYXLATE_COMMON_ASCII_CASE_H_
