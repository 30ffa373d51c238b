// SPDX-License-Identifier: Apache-2.0
// The keys a host's C and C++ sources pass to this library, found by
// gettext's own extractor, xgettext, with a keyword list for the library's
// API, and read back with libgettextpo.
//
// The keyword list: each function is named with the position of its key
// argument and the number of arguments of that form ("Translate:3,4t": the
// third of four), so that the pointer and the buffer forms of one name are
// told apart, and a function of another API with the same name and another
// number of arguments is not taken. Only string literals are found (also
// literals joined across lines); a key computed at run time is not.
//
//   std::vector<ryxtool::SourceKey> keys;
//   std::string error;
//   if (!ryxtool::ExtractSourceKeys({"src/main.cpp"}, keys, error)) ...
#ifndef RYXLATE_TOOLS_SOURCE_KEYS_H_
#define RYXLATE_TOOLS_SOURCE_KEYS_H_

#include <string>
#include <vector>

namespace ryxtool {

// What a key names: a text (Translate, PromptTranslate, CRyXlate::Format,
// and the companion library's FallbackTranslator::Translate, Format,
// Explain), a message with plural forms whose texts are `key[variant]`
// (ryx::TranslatePlural, FallbackTranslator::TranslatePlural, FormatPlural,
// ExplainPlural), a button label (ButtonTranslate) or a directory
// (getDirectory).
enum class KeyUse { kText, kPlural, kButton, kDirectory };

// One use of a key in a source.
struct SourceKey {
  std::string key;
  KeyUse use = KeyUse::kText;
  std::string file;        // as given in `sources`, whole
  unsigned long line = 0;  // where the string literal starts
  // The same text is passed for more than one use; xgettext then lists the
  // places of all uses together, so `line` may be that of another use.
  bool sharedText = false;
};

// The xgettext options that name the library's functions for `use`, such as
// "--keyword=Translate:1,1t" and "--keyword=Translate:3,4t".
std::vector<std::string> XgettextKeywordOptions(KeyUse use);

// Runs xgettext (found in PATH) on `sources` as C++ in UTF-8 and appends
// every use of a key to `keys`, in the order xgettext lists them (by first
// occurrence, each with all its places). False
// with `error` set (xgettext's own messages included) when xgettext cannot
// be run, fails, or reports a source it could not read, such as one that is
// not UTF-8. xgettext's warnings go to standard error. Runs child
// processes; not for several threads at once. With `pot`, xgettext's
// output, the template of the keys with their places, is kept there (a
// header alone when no source has a key); a key found in a source whose
// name has a line end, which a template cannot name, is then an error.
bool ExtractSourceKeys(const std::vector<std::string>& sources,
                       std::vector<SourceKey>& keys, std::string& error,
                       const std::vector<std::string>& textKeywords = {},
                       std::string* pot = nullptr);

// Whether `spec` is a keyword of a host's own function that takes a text's
// key, as xgettext writes one: NAME (the first argument), NAME:N (the N-th)
// or NAME:N,Mt (the N-th of M arguments); NAME an identifier, "::"
// allowed. The keywords of `textKeywords` above are such specs.
bool IsKeywordSpec(const std::string& spec);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_SOURCE_KEYS_H_
