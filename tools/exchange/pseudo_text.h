// SPDX-License-Identifier: Apache-2.0
// Pseudo-translation: a text made to look translated while staying readable,
// so that a product run in a pseudo-locale shows which texts are hard-coded
// (they stay plain), which are cut (the closing bracket is missing) and which
// placeholders a layout must make room for.
//
// Each ASCII letter becomes an accented look-alike ("Save" -> "Šåṽé"), the
// text is wrapped in "[" and "]" and padded with "~" to grow by a given
// share. What the library's template rules read as a placeholder or an
// escape (rules/message_template.h) is kept byte for byte: positional
// inserts ("%0", "{1}", "%s", "%ld") and the escapes "%%" and "{{" always,
// and typed specifications ("%5.2f", "%d:2") in a text that reads as a typed
// template (each of its specifications has only printf's flag, width,
// precision and length characters before its letter). The result is checked
// to have the same placeholders as the text. So is every "{...}" span
// (nested ones whole, "{{pagesCount}}", "{0,date}"), every markup tag
// ("<b>", "</a>", "<br/>") and character reference ("&amp;", "&#160;"), and
// white space at either end stays outside the brackets.
//
//   ryxtool::PseudoText("Copied %d of {0}", 30)  // "[Çöþîéđ %d öƒ {0}~~~~~]"
#ifndef RYXLATE_TOOLS_PSEUDO_TEXT_H_
#define RYXLATE_TOOLS_PSEUDO_TEXT_H_

#include <string>
#include <string_view>

namespace ryxtool {

// The pseudo-translation of the UTF-8 text `text`, padded by `expandPercent`
// percent of its length in characters (rounded up). The empty text stays
// empty. When a closing bracket or padding after the text would change its
// placeholders (a text ending in a lone "%" that the template rules would
// join with what follows), the padding goes after the opening bracket and no
// closing bracket is added. Keeps no state; throws std::bad_alloc.
std::string PseudoText(std::string_view text, unsigned expandPercent);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_PSEUDO_TEXT_H_
