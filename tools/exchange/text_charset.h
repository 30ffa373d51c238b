// SPDX-License-Identifier: Apache-2.0
// Converting texts between UTF-8 and the character set a ".lang" file names
// in its header, through the C library's iconv.
#ifndef RYXLATE_TOOLS_TEXT_CHARSET_H_
#define RYXLATE_TOOLS_TEXT_CHARSET_H_

#include <string>
#include <string_view>

namespace ryxtool {

// The character set of a ".lang" file that names none.
inline constexpr std::string_view kDefaultLangCharset = "ISO-8859-1";

// Whether `charset` names UTF-8 ("UTF-8", "utf8", ASCII case ignored).
bool IsUtf8Charset(std::string_view charset);

// Converts `text` from `from` to `to` into `out`. False with a message in
// `error` when a character cannot be represented in `to`, the text is not
// valid in `from`, or iconv knows either name not; `out` is then
// left as it was. `text` may view `out`. Safe from any thread.
bool ConvertText(std::string_view text, const std::string& from,
                 const std::string& to, std::string& out, std::string& error);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_TEXT_CHARSET_H_
