// SPDX-License-Identifier: Apache-2.0
// Carrying the entries of a Java-style ".properties" file (java_properties.h)
// over into this library's dialect (properties_writing.h).
//
// Keys and values keep their decoded text, comments ("#" or "!") become "#"
// comments with their text as written, blank lines stay. A key defined again
// with the same spelling keeps its first place and takes the last value, as
// Java-style readers answer. What the dialect cannot hold is reported as a
// warning and left out or mended:
//   key-not-writable  a key the dialect cannot spell ("=", a line end, a
//                     leading "#", white space at either end): entry left out
//   key-case-clash    a key equal to an earlier one but for ASCII case (the
//                     dialect's keys ignore case): the later entry left out
//   lone-surrogate    an escaped surrogate without its partner: in a key the
//                     entry is left out, in a value it becomes U+FFFD
//   value-holds-nul   a value holding U+0000 is cut there, as hosts would
//                     see it
//
//   std::vector<ryxtool::Finding> findings;
//   std::string dialect = ryxtool::ConvertJavaItems(items, "in.properties",
//   findings);
#ifndef RYXLATE_TOOLS_JAVA_IMPORT_H_
#define RYXLATE_TOOLS_JAVA_IMPORT_H_

#include <string>
#include <vector>

#include "exchange/java_properties.h"
#include "gate/findings.h"

namespace ryxtool {

// The dialect's text (UTF-8) for `items`, read from the file named `file`
// (used in the findings, which are appended to `findings` in file order).
// Keeps no state; throws std::bad_alloc.
std::string ConvertJavaItems(const std::vector<JavaItem>& items,
                             const std::string& file,
                             std::vector<Finding>& findings);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_JAVA_IMPORT_H_
