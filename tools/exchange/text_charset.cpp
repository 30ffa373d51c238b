// SPDX-License-Identifier: Apache-2.0
#include "exchange/text_charset.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

#include "rules/ascii_case.h"

namespace ryxtool {

// Converts text between named character sets through iconv. Names that match in ASCII
// case-insensitive comparison, or that both spell UTF-8, skip iconv and the text is copied.
// Otherwise a converter is opened, fed in a loop and closed, and the caller's string is replaced
// only if all input went through.
bool IsUtf8Charset(std::string_view charset) {
  return ryx::AsciiEquals(charset, "UTF-8") ||
         ryx::AsciiEquals(charset, "UTF8");
}

bool ConvertText(std::string_view text, const std::string& from,
                 const std::string& to, std::string& out, std::string& error) {
  if (ryx::AsciiEquals(from, to) ||
      (IsUtf8Charset(from) && IsUtf8Charset(to))) {
    out.assign(text.data(), text.size());
    return true;
  }
  std::string converted;  // `text` may view `out`
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    error = "unknown character set conversion from " + from + " to " + to;
    return false;
  }
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  // Ten input bytes give a 56-byte buffer. Output that does not fit stops iconv with E2BIG, and
  // the next round reuses the buffer for the rest.
  std::vector<char> buffer(text.size() * 4 + 16);
  bool ok = true;
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    converted.append(buffer.data(),
                     static_cast<std::size_t>(outPtr - buffer.data()));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      error = errno == EILSEQ ? "the text \"" + std::string(text) +
                                    "\" cannot be written in " + to
                              : "the text \"" + std::string(text) +
                                    "\" is not valid " + from;
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  // `out` is untouched until here, so a failed conversion leaves it as it was.
  if (ok) out = std::move(converted);
  return ok;
}

}  // namespace ryxtool
