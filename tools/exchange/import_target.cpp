// SPDX-License-Identifier: Apache-2.0
#include "exchange/import_target.h"

#include <cstdio>
#include <map>
#include <utility>

#include "exchange/atomic_file.h"
#include "exchange/entry_writing.h"
#include "exchange/exchange_tree.h"
#include "exchange/properties_writing.h"
#include "exchange/text_charset.h"
#include "rules/ascii_case.h"
#include "rules/dictionary_names.h"
#include "rules/locale.h"
#include "view/file_contents.h"
#include "view/lookup.h"

namespace ryxtool {

namespace {

// Works out which file an import writes for a locale, builds its new content in memory and checks
// a written copy. ChooseImportTarget settles the path and keeps both the bytes and the parsed
// entries of an existing file in the ImportTarget. ImportEdit::Set then turns each text into a
// line replacement or an appended entry, Content applies them to the bytes, and ProvesOut reads a
// file back and compares it with what the edits should give. Line numbers refer throughout to the
// file as first read.
EntryKind KindOf(bool button) {
  return button ? EntryKind::kButton : EntryKind::kKey;
}

bool ReadEntries(const std::string& path, bool dictionary,
                 FileContents& contents) {
  return dictionary ? ReadLangFile(path, contents)
                    : ReadPropertiesFile(path, contents);
}

// A bundle locale writes the file the catalogue serves it from without
// fallback, else a new file the catalogue registers under it
// (APP_fr_BE.properties for "fr-BE", APP_fil-PH.properties for "fil-PH").
// `serving` is what ServingView gave, taken when it is that file's view.
bool BundleDestination(const std::string& resources, const std::string& app,
                       const std::string& locale, LocaleView&& serving,
                       ImportTarget& d, std::string& error) {
  bool exists = false;
  const std::string name = BundleFileFor(resources, app, locale, exists);
  if (name.empty()) {
    error = "the locale '" + locale + "' or the application '" + app +
            "' makes no bundle file name";
    return false;
  }
  d.path = resources +
           (!resources.empty() && resources.back() == '/' ? "" : "/") + name;
  // For a new file d.served is left alone even if a parent locale serves: with "fr-BE" served from
  // "fr", the parent's texts are not passed off as the target's own.
  if (!exists) return true;
  if (serving.files.size() == 1 && serving.files[0] == d.path) {
    d.exists = true;
    d.served = std::move(serving);
    return true;
  }
  IgnoreDiagnostics ignore;
  LocaleView own;
  if (ViewLocale(resources, app, locale, LocaleKind::kBundle, own, ignore)) {
    d.exists = true;
    d.served = std::move(own);
  }
  return true;
}

// A dictionary locale writes the most specific file of its own directory
// (LANG or LANG-CC): APP.lang, else (Common).lang, else a new APP.lang.
// `serving` is what ServingView gave, which a host of the locale gets.
bool DictionaryDestination(const std::string& resources, const std::string& app,
                           const std::string& locale, LocaleView&& serving,
                           ImportTarget& d, std::string& error) {
  if (locale.empty()) {
    error = "the locale '' names no language";
    return false;
  }
  const std::string directory = ryx::LocaleDirectory(locale);
  const std::string appFile = ryx::DictionaryFileName(directory, app);
  const std::string commonFile = ryx::DictionaryFileName(directory, "");
  if (appFile.empty()) {
    error = "the locale '" + locale + "' or the application '" + app +
            "' makes no dictionary file name";
    return false;
  }
  d.dictionary = true;
  d.path = resources + "/" + appFile;
  if (!IsRegularFile(d.path) && IsRegularFile(resources + "/" + commonFile)) {
    d.path = resources + "/" + commonFile;
  }
  d.exists = IsRegularFile(d.path);
  d.served = std::move(serving);
  // A new file takes over the character set that the files serving the locale already use; the
  // UTF-8 fallback applies only when no file serves it.
  d.charset = ViewCharset(d.served, "UTF-8");
  return true;
}

// A line of nothing but white space counts as a comment too, so ReplacementLines keeps blank lines
// inside an entry.
bool IsLangComment(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && std::string_view(" \t\n\v\f\r").find(line[i]) !=
                                std::string_view::npos)
    ++i;
  const std::string_view rest = line.substr(i);
  return rest.empty() || rest[0] == '#' || rest[0] == ';' ||
         rest.substr(0, 2) == "//";
}

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.pop_back();
  return line;
}

// The new lines of `entry`, whose last definition stands in the file's
// `lines`.
bool ReplacementLines(const ImportTarget& d,
                      const std::vector<std::string>& lines,
                      const FileEntry& entry, const std::string& text,
                      std::vector<std::string>& out, std::string& error) {
  const bool button = entry.kind == EntryKind::kButton;
  const char* keyword = button ? "Button" : "Key";
  const char* valueKeyword = button ? "Label" : "Value";
  // WinningLine counts from 1 and `lines` from 0. `lines` must come from the same bytes the entry
  // was parsed from, or another line would be taken for the key.
  const std::string first = WithoutLineEnd(lines[entry.WinningLine() - 1]);
  out.clear();
  if (!d.dictionary) {
    // Keeps the key and the separator as written ("key = ").
    std::size_t prefix = first.find('=') + 1;
    // For "key =  old" the "=" is at index 4, so the prefix starts at 5 and grows to 7, and "key =
    // " is kept in front of the new value.
    while (prefix < first.size() &&
           (first[prefix] == ' ' || first[prefix] == '\t'))
      ++prefix;
    std::string escaped;
    bool emptyLineAfter = false;
    if (!EscapePropertiesValue(text, escaped, emptyLineAfter, error))
      return false;
    out.push_back(first.substr(0, prefix) + escaped);
    // An entry that an empty line ended gets one again even if the new value does not call for it;
    // when both conditions hold, one line is enough.
    if (emptyLineAfter || entry.valueEnd == ryx::ValueEnd::kEmptyLine)
      out.push_back("");
    return true;
  }
  // Keeps a one-line key clause and the comments inside the entry; the
  // value clause is written anew with the key line's indentation.
  const std::size_t indentEnd = first.find_first_not_of(" \t");
  const std::string indent =
      first.substr(0, indentEnd == std::string::npos ? 0 : indentEnd);
  std::string clause = first.substr(indent.size());
  while (!clause.empty() && std::string_view(" \t\r").find(clause.back()) !=
                                std::string_view::npos) {
    clause.pop_back();
  }
  const std::string opening = std::string(keyword) + " ";
  std::size_t keyAt = opening.size();
  while (keyAt < clause.size() &&
         (clause[keyAt] == ' ' || clause[keyAt] == '\t'))
    ++keyAt;
  // The start is tested first because compare throws std::out_of_range when keyAt lies past the
  // end, as for a bare "Key" (length 3, keyAt 4). With "Key   Hello" keyAt moves from 4 to 6 and
  // the rest equals the spelling, so the line stays. A key continued on "&" lines does not match
  // by its first line alone and is written anew.
  if (ryx::AsciiStartsWith(clause, opening) &&
      clause.compare(keyAt, std::string::npos, entry.lastSpelling) == 0) {
    out.push_back(first);
  } else {
    std::vector<std::string> keyLines;
    if (!LangClauseLines(keyword, entry.lastSpelling, false, keyLines, error))
      return false;
    for (const std::string& l : keyLines) out.push_back(indent + l);
  }
  // Old key continuations and value lines are dropped here; comments that stood among them end up
  // between the key and the new value.
  for (unsigned long n = entry.WinningLine() + 1;
       n <= entry.lastLine && n <= lines.size(); ++n) {
    if (IsLangComment(lines[n - 1]))
      out.push_back(WithoutLineEnd(lines[n - 1]));
  }
  std::vector<std::string> valueLines;
  if (!LangClauseLines(valueKeyword, text, true, valueLines, error))
    return false;
  for (const std::string& l : valueLines) out.push_back(indent + l);
  return true;
}

bool NewEntryLines(const ImportTarget& d, const std::string& key, bool button,
                   const std::string& text, std::vector<std::string>& out,
                   std::string& error) {
  out.clear();
  if (!d.dictionary) {
    std::string escaped;
    bool emptyLineAfter = false;
    if (!CheckPropertiesKey(key, error) ||
        !EscapePropertiesValue(text, escaped, emptyLineAfter, error)) {
      return false;
    }
    const std::string codes = KeyOnlyCodeList(key);
    if (!codes.empty()) out.push_back("# ryxlate: disable=" + codes);
    out.push_back(key + "=" + escaped);
    // This empty line has to precede the enable comment: the value before it ends in a lone
    // backslash, and the comment would be read as its continuation.
    if (emptyLineAfter) out.push_back("");
    if (!codes.empty()) out.push_back("# ryxlate: enable=" + codes);
    return true;
  }
  std::vector<std::string> keyLines, valueLines;
  if (!LangClauseLines(button ? "Button" : "Key", key, false, keyLines,
                       error) ||
      !LangClauseLines(button ? "Label" : "Value", text, true, valueLines,
                       error)) {
    return false;
  }
  out = keyLines;
  out.insert(out.end(), valueLines.begin(), valueLines.end());
  return true;
}

}  // namespace

bool ChooseImportTarget(const std::string& resources,
                        const std::string& application,
                        const std::string& locale, ImportTarget& target,
                        std::string& error) {
  LocaleView serving;
  // The result is not needed: when no file serves the locale, ServingView still sets the kind of
  // file to create.
  ServingView(resources, application, locale, serving);
  if (serving.kind == LocaleKind::kBundle) {
    if (!BundleDestination(resources, application, locale, std::move(serving),
                           target, error))
      return false;
  } else if (!DictionaryDestination(resources, application, locale,
                                    std::move(serving), target, error)) {
    return false;
  }
  // The file is read twice, for its bytes and for its entries; a file that
  // cannot be read is never rewritten from what little was read.
  std::string reason;
  if (target.exists &&
      (!ReadWholeFile(target.path, target.content, reason) ||
       !ReadEntries(target.path, target.dictionary, target.contents))) {
    error =
        "cannot read " + target.path + (reason.empty() ? "" : ": " + reason);
    return false;
  }
  // Only the served view is converted. target.contents keeps the file's own character set, which
  // is why Set converts its key and text before using them against it.
  return ViewToUtf8(target.served, target.charset, error);
}

// Nothing is recorded until the lines have been built, so a failed call leaves the edit as it was.
// The lookup sees the file as read and not earlier calls, so it relies on each key being set once.
bool ImportEdit::Set(const std::string& key, bool button,
                     const std::string& text, std::string& error) {
  Change change{key, button, text};
  if (m_Target.dictionary &&
      (!ConvertText(text, "UTF-8", m_Target.charset, change.text, error) ||
       !ConvertText(key, "UTF-8", m_Target.charset, change.key, error))) {
    return false;
  }
  const FileEntry* now =
      m_Target.exists ? m_Target.contents.Find(change.key, KindOf(button))
                      : nullptr;
  std::vector<std::string> lines;
  const bool ok = now != nullptr ? ReplacementLines(m_Target, m_Lines, *now,
                                                    change.text, lines, error)
                                 : NewEntryLines(m_Target, change.key, button,
                                                 change.text, lines, error);
  if (!ok) return false;
  if (now != nullptr) {
    // The range runs from the key's line through the entry's last line in the numbering of the
    // original file, so a replacement of another length does not shift the ranges recorded after
    // it.
    m_Replacements.push_back(
        {now->WinningLine(), now->lastLine, std::move(lines)});
  } else {
    m_Appended.insert(m_Appended.end(), lines.begin(), lines.end());
  }
  m_Changes.push_back(std::move(change));
  return true;
}

std::string ImportEdit::Content() const {
  if (!m_Target.exists) {
    std::vector<std::string> lines;
    // A new dictionary names its character set first, as the appended texts are already converted
    // to it; for UTF-8 the file opens with "Charset UTF-8" and a blank line.
    if (m_Target.dictionary) lines = {"Charset " + m_Target.charset, ""};
    lines.insert(lines.end(), m_Appended.begin(), m_Appended.end());
    return RewriteLines("", {}, lines);
  }
  std::vector<std::string> appended = m_Appended;
  // An entry continued to the end of the file would swallow what follows.
  if (!appended.empty() && m_Target.contents.valueRunsToEnd) {
    appended.insert(appended.begin(), "");
  }
  return RewriteLines(m_Target.content, m_Replacements, appended);
}

// The error message says that nothing is written, so this has to run on a copy before it takes the
// target's place.
bool ImportEdit::ProvesOut(const std::string& path, std::string& error) const {
  FileContents after;
  if (!ReadEntries(path, m_Target.dictionary, after)) {
    error = "cannot read back " + path;
    return false;
  }
  // By kind and key in lower case.
  std::map<std::pair<bool, std::string>, std::string> expected;
  for (const FileEntry& e : m_Target.contents.Entries())
    expected[{e.kind == EntryKind::kButton, FoldedKey(e.key)}] = e.value;
  // Changes go in after the old entries so that they override them under the same folded key; a
  // button and a text of one name stay apart through the bool.
  for (const Change& c : m_Changes)
    expected[{c.button, FoldedKey(c.key)}] = c.text;
  for (const auto& [which, text] : expected) {
    const FileEntry* got = after.Find(which.second, KindOf(which.first));
    if (got == nullptr || got->value != text) {
      error = "the file written would not give the text of \"" + which.second +
              "\" back as meant; nothing is written";
      return false;
    }
  }
  return true;
}

}  // namespace ryxtool
