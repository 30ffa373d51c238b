// ryxlate import: translations from a PO or XLIFF file written back into the
// locale's own ".properties" or ".lang" file. Only entries whose text
// changed are rewritten; every other byte of the file stays.
#include <sys/stat.h>

#include <cstdio>
#include <iostream>
#include <map>

#include "commands.h"
#include "lookup.h"
#include "entry_spans.h"
#include "entry_writing.h"
#include "exchange_catalogue.h"
#include "exchange_tree.h"
#include "file_contents.h"
#include "findings.h"
#include "line_rewrite.h"
#include "po_exchange.h"
#include "rules/ascii_case.h"
#include "rules/dictionary_names.h"
#include "rules/locale.h"
#include "template_checks.h"
#include "text_charset.h"
#include "xliff_exchange.h"

namespace ryxtool {

namespace {

// Merges the translated units of an exchange file into one ".properties" or ".lang" file.
// RunImport reads the catalogue, checks that it is meant for the given application and locale, and
// has BundleDestination or DictionaryDestination fill a Destination with the path, the present
// entries and the texts now served. Each unit whose text differs becomes either a line replacement
// or appended lines, with a Change recorded beside it. Writing starts only after all units were
// examined, and ProvesOut checks the written result against those Changes.
constexpr char kCommand[] = "import";

// A key with its ASCII letters in lower case, for matching as the files do.
std::string FoldKey(std::string key) {
  // The inner cast keeps bytes above 0x7F from reaching AsciiLower as negative values where char
  // is signed.
  for (char& c : key) c = static_cast<char>(ryx::AsciiLower(static_cast<unsigned char>(c)));
  return key;
}

int FormatError(const std::string& message) {
  std::fprintf(stderr, "ryxlate import: %s\n", message.c_str());
  return kExitUsage;
}

// Yields an empty string both for an empty file and for one that cannot be opened; RunImport calls
// it only when the destination exists.
std::string ReadWhole(const std::string& path) {
  std::string content;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
    std::fclose(f);
  }
  return content;
}

// The file an import writes, and what it holds now.
struct Destination {
  std::string path;
  // Decides between editing the lines of the present file and composing a new one with its header
  // and directory.
  bool exists = false;
  bool dictionary = false;
  std::string charset = "UTF-8";  // of the texts written
  FileSpans spans;                // of the file as it is
  LocaleView served;              // what a host gets now (UTF-8)
};

// A bundle locale writes its own file; a new one gets APP_LOCALE.properties
// ("-" written "_", as the files of the tree are named).
void BundleDestination(const std::string& resources, const std::string& app,
                       const std::string& locale, Destination& d) {
  IgnoreDiagnostics ignore;
  LocaleView own;
  // When the locale has no file of its own, d.served stays empty, so no unit is later skipped as
  // unchanged.
  if (ViewLocale(resources, app, locale, LocaleKind::kBundle, own, ignore) && !own.files.empty()) {
    d.path = own.files.back();
    d.exists = true;
    d.served = own;
    ReadPropertiesSpans(d.path, d.spans);
    return;
  }
  std::string name = locale;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  // For the application "demo", the locale "de-CH" gives "demo_de_CH.properties" and an empty
  // locale gives "demo.properties".
  d.path = resources + "/" + app + (name.empty() ? "" : "_" + name) + ".properties";
}

// A dictionary locale writes the most specific file of its own directory
// (LANG or LANG-CC): APP.lang, else (Common).lang, else a new APP.lang.
bool DictionaryDestination(const std::string& resources, const std::string& app,
                           const std::string& locale, Destination& d, std::string& error) {
  std::string language, country;
  if (SplitLocale(locale, language, country) == 0) {
    error = "the locale '" + locale + "' names no language";
    return false;
  }
  const std::string directory = ryx::DictionaryDirectory(
      ryx::DictionaryUpperCase(language.c_str()), ryx::DictionaryUpperCase(country.c_str()));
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
  ServingView(resources, app, locale, d.served);
  // Taken from the served view before RunImport converts that view to UTF-8; the same name later
  // drives the conversion of new keys and texts into the file's bytes.
  d.charset = ViewCharset(d.served, "UTF-8");
  if (d.exists) ReadLangSpans(d.path, d.spans);
  return true;
}

// Blank lines count as comments too, so ReplacementLines carries them over along with the real
// ones.
bool IsLangComment(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && std::string_view(" \t\n\v\f\r").find(line[i]) != std::string_view::npos) ++i;
  const std::string_view rest = line.substr(i);
  return rest.empty() || rest[0] == '#' || rest[0] == ';' || rest.substr(0, 2) == "//";
}

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// The new lines of an entry that stands at `span` in the file's `lines`.
bool ReplacementLines(const Destination& d, const std::vector<std::string>& lines,
                      const EntrySpan& span, const std::string& text,
                      std::vector<std::string>& out, std::string& error) {
  const char* keyword = span.button ? "Button" : "Key";
  const char* valueKeyword = span.button ? "Label" : "Value";
  // Span lines count from one and the vector from zero.
  const std::string first = WithoutLineEnd(lines[span.firstLine - 1]);
  out.clear();
  if (!d.dictionary) {
    // Keeps the key and the separator as written ("key = ").
    std::size_t prefix = first.find('=') + 1;
    while (prefix < first.size() && (first[prefix] == ' ' || first[prefix] == '\t')) ++prefix;
    std::string escaped;
    bool emptyLineAfter = false;
    if (!EscapePropertiesValue(text, escaped, emptyLineAfter, error)) return false;
    // For "title = Old" the prefix ends after the blank that follows '=', at 8, so the line
    // becomes "title = " plus the escaped text. Continuation lines of the old value are not copied
    // and go away with the replaced span.
    out.push_back(first.substr(0, prefix) + escaped);
    // An entry that was ended by an empty line gets one again, even when the new text does not ask
    // for it, so that the line after it is not taken into the entry.
    if (emptyLineAfter || span.endedByEmptyLine) out.push_back("");
    return true;
  }
  // Keeps a one-line key clause and the comments inside the entry; the
  // value clause is written anew with the key line's indentation.
  const std::size_t indentEnd = first.find_first_not_of(" \t");
  const std::string indent = first.substr(0, indentEnd == std::string::npos ? 0 : indentEnd);
  std::string clause = first.substr(indent.size());
  // Trailing blanks and a carriage return would make the comparison with span.key fail.
  while (!clause.empty() && std::string_view(" \t\r").find(clause.back()) != std::string_view::npos) {
    clause.pop_back();
  }
  const std::string opening = std::string(keyword) + " ";
  std::size_t keyAt = opening.size();
  while (keyAt < clause.size() && (clause[keyAt] == ' ' || clause[keyAt] == '\t')) ++keyAt;
  // The key line is kept byte for byte only when the whole key stands on it: in "Key  Open" keyAt
  // moves from 4 to 5 and the rest equals "Open". Any other form, such as a key spread over
  // several lines, is written anew. The prefix test must come first, because keyAt can lie past
  // the end of a shorter clause, where compare would throw.
  if (ryx::AsciiStartsWith(clause, opening) &&
      clause.compare(keyAt, std::string::npos, span.key) == 0) {
    out.push_back(first);
  } else {
    std::vector<std::string> keyLines;
    if (!LangClauseLines(keyword, span.key, false, keyLines, error)) return false;
    for (const std::string& l : keyLines) out.push_back(indent + l);
  }
  // Old continuation and value lines are dropped here. The comments kept all land between the key
  // clause and the new value clause, wherever they stood in the entry before.
  for (unsigned long n = span.firstLine + 1; n <= span.lastLine && n <= lines.size(); ++n) {
    if (IsLangComment(lines[n - 1])) out.push_back(WithoutLineEnd(lines[n - 1]));
  }
  std::vector<std::string> valueLines;
  if (!LangClauseLines(valueKeyword, text, true, valueLines, error)) return false;
  for (const std::string& l : valueLines) out.push_back(indent + l);
  return true;
}

// Builds an entry that has no earlier lines to imitate, so it is written without indentation. A
// bundle key goes out as it is, unlike the text, and therefore has to pass CheckPropertiesKey
// first. On false, `error` holds the reason that RunImport reports as unwritable text.
bool NewEntryLines(const Destination& d, const std::string& key, bool button,
                   const std::string& text, std::vector<std::string>& out, std::string& error) {
  out.clear();
  if (!d.dictionary) {
    std::string escaped;
    bool emptyLineAfter = false;
    if (!CheckPropertiesKey(key, error) ||
        !EscapePropertiesValue(text, escaped, emptyLineAfter, error)) {
      return false;
    }
    out.push_back(key + "=" + escaped);
    if (emptyLineAfter) out.push_back("");
    return true;
  }
  std::vector<std::string> keyLines, valueLines;
  if (!LangClauseLines(button ? "Button" : "Key", key, false, keyLines, error) ||
      !LangClauseLines(button ? "Label" : "Value", text, true, valueLines, error)) {
    return false;
  }
  out = keyLines;
  out.insert(out.end(), valueLines.begin(), valueLines.end());
  return true;
}

// What was meant for one key, to be proven in the file written.
struct Change {
  // In the file's character set as well, since it is matched against the keys of the file's spans.
  std::string key;
  bool button = false;
  std::string text;  // in the file's character set
};

// Reads the written file back with the library's reader: every changed key
// gives its new text, and every other key what it gave before.
bool ProvesOut(const Destination& d, const std::string& path, const std::vector<Change>& changes,
               std::string& error) {
  FileSpans after;
  if (!(d.dictionary ? ReadLangSpans(path, after) : ReadPropertiesSpans(path, after))) {
    error = "cannot read back " + path;
    return false;
  }
  std::map<std::pair<bool, std::string>, std::string> expected;  // by kind and lower-case key
  // The old entries go in first and the changes over them; the other way round, a changed key
  // would be expected to keep its old text. Among duplicates the later one stays: "a" with "1"
  // followed by "A" with "2" leaves only "2" under "a".
  for (const EntrySpan& e : d.spans.entries) expected[{e.button, FoldKey(e.key)}] = e.value;
  for (const Change& c : changes) expected[{c.button, FoldKey(c.key)}] = c.text;
  for (const auto& [which, text] : expected) {
    const EntrySpan* got = WinningSpan(after, which.second, which.first);
    // A key that has disappeared fails the proof just as one with a different text does.
    if (got == nullptr || got->value != text) {
      error = "the file written would not give the text of \"" + which.second +
              "\" back as meant; nothing is written";
      return false;
    }
  }
  return true;
}

}  // namespace

// Returns kExitUsage for bad arguments, for input that is unreadable or meant for another
// application or locale, and for a directory that cannot be made. Refused texts and a failed write
// or proof give kExitProblems. An import that changes nothing is kExitFine.
int RunImport(const Args& args) {
  const ParsedArgs p = ParseArgs(args, {"--resources", "--format", "--force", "--typed-form"});
  if (!p.error.empty()) return UsageError(kCommand, p.error);
  if (p.help) {
    std::fputs(HelpText(kCommand), stdout);
    return kExitFine;
  }
  if (!p.hasResources) return UsageError(kCommand, "needs --resources DIR");
  const auto format = p.values.find("--format");
  if (format == p.values.end() || (format->second != "po" && format->second != "xliff")) {
    return UsageError(kCommand, "needs --format po or xliff");
  }
  TypedForm form = TypedForm::kUnknown;
  const auto formName = p.values.find("--typed-form");
  if (formName != p.values.end() && !ParseTypedForm(formName->second, form)) {
    return UsageError(kCommand, "--typed-form is insert-variable or insert-variable-va");
  }
  if (p.positional.size() != 3) return UsageError(kCommand, "needs APP, LOCALE and FILE");
  const std::string& app = p.positional[0];
  const std::string& locale = p.positional[1];
  const std::string& input = p.positional[2];
  if (!IsDirectory(p.resources)) return UsageError(kCommand, "no such directory: " + p.resources);

  ExchangeCatalogue catalogue;
  std::string error;
  const bool read = format->second == "po" ? ReadPoFile(input, catalogue, error)
                                           : ReadXliffFile(input, catalogue, error);
  if (!read) return FormatError(error);
  if (catalogue.application != app) {
    return FormatError(input + ": the file is for the application '" + catalogue.application +
                       "', not '" + app + "'");
  }
  if (!SameLocale(catalogue.targetLocale, locale)) {
    return FormatError(input + ": the file is for the locale '" + catalogue.targetLocale +
                       "', not '" + locale + "'");
  }

  LocaleView reference;
  // Having no reference is not fatal: the templates are then compared with the source text that
  // each unit carries.
  const bool haveReference = ReferenceView(p.resources, app, nullptr, reference, error) &&
                             ViewToUtf8(reference, ViewCharset(reference), error);
  Destination d;
  LocaleView serving;
  ServingView(p.resources, app, locale, serving);
  // The kind of locale served now picks the file format; whatever is not a bundle is written as a
  // dictionary.
  if (serving.kind == LocaleKind::kBundle) {
    BundleDestination(p.resources, app, locale, d);
  } else if (!DictionaryDestination(p.resources, app, locale, d, error)) {
    return FormatError(error);
  }
  // Has to happen before the units are compared: their targets are UTF-8, and a served text in
  // another character set would look changed when it is not.
  if (!ViewToUtf8(d.served, d.charset, error)) return FormatError(error);

  // The last unit of a key wins, as in the files themselves.
  std::vector<const ExchangeUnit*> units;
  std::map<std::string, std::size_t> byKey;
  for (const ExchangeUnit& u : catalogue.units) {
    // Skipping these keeps an untranslated unit from blanking a text or displacing an earlier
    // translated unit of the same key.
    if (!u.translated) continue;
    // Buttons and plain keys share this map, so the prefix keeps a button "Open" apart from a key
    // "Open".
    const std::string folded = (u.button ? kButtonContextPrefix : "") + FoldKey(u.key);
    const auto it = byKey.find(folded);
    if (it != byKey.end()) {
      // Replaced in place, so a key keeps the position of its first unit but takes the text of its
      // last: "a", "b", "A" becomes "A", "b".
      units[it->second] = &u;
    } else {
      byKey[folded] = units.size();
      units.push_back(&u);
    }
  }

  const std::string shownFile = input;
  std::vector<Finding> findings;
  bool refused = false;
  const std::vector<std::string> lines = PhysicalLines(d.exists ? ReadWhole(d.path) : "");
  std::vector<LineReplacement> replacements;
  std::vector<std::string> appended;
  std::vector<Change> changes;
  for (const ExchangeUnit* u : units) {
    // This is a warning and does not set `refused`, so the other units can still be imported.
    if (u->button && !d.dictionary) {
      findings.push_back({shownFile, 0, Severity::kWarning, "button-in-bundle",
                          "a bundle holds no buttons; the label of " + u->key + " is left out",
                          u->key});
      continue;
    }
    const ServedEntry* now = FindServed(u->button ? d.served.buttons : d.served.entries, u->key);
    // Leaving before the template checks means that a text already served never blocks the import,
    // even if it would fail them.
    if (now != nullptr && now->value == u->target) continue;
    const ServedEntry* ref =
        haveReference ? FindServed(u->button ? reference.buttons : reference.entries, u->key)
                      : nullptr;
    for (const TemplateProblem& problem :
         CompareTemplates(ref != nullptr ? ref->value : u->source, u->target, form)) {
      Severity severity = problem.severity;
      // The downgrade comes before the refusal test, so with --force no template error refuses the
      // import. Texts that cannot be written, handled further down, refuse it regardless.
      if (severity == Severity::kError && p.force) severity = Severity::kWarning;
      if (severity == Severity::kError) refused = true;
      findings.push_back({shownFile, 0, severity, problem.code, problem.message, u->key});
    }
    Change change{u->key, u->button, u->target};
    std::vector<std::string> entryLines;
    // A bundle keeps the UTF-8 key and text set above. For a dictionary both are overwritten with
    // converted ones, and a failed conversion makes the unit unwritable.
    bool ok = !d.dictionary ||
              (ConvertText(u->target, "UTF-8", d.charset, change.text, error) &&
               ConvertText(u->key, "UTF-8", d.charset, change.key, error));
    // A key can be served and yet have no entry in this file; its span is then null and the new
    // text is appended.
    const EntrySpan* span = d.exists ? WinningSpan(d.spans, change.key, u->button) : nullptr;
    if (ok) {
      ok = span != nullptr ? ReplacementLines(d, lines, *span, change.text, entryLines, error)
                           : NewEntryLines(d, change.key, u->button, change.text, entryLines,
                                           error);
    }
    // The loop goes on after a refusal, so that one run reports the findings of all units.
    if (!ok) {
      refused = true;
      findings.push_back({shownFile, 0, Severity::kError, "unwritable-text",
                          error + " (" + BelowTree(p.resources, d.path) + ")", u->key});
      continue;
    }
    if (span != nullptr) {
      replacements.push_back({span->firstLine, span->lastLine, std::move(entryLines)});
    } else {
      appended.insert(appended.end(), entryLines.begin(), entryLines.end());
    }
    changes.push_back(std::move(change));
  }
  PrintFindings(std::cout, findings, false);
  // One refused unit stops the whole import, including the units that passed; no part of the file
  // is written.
  if (refused) {
    std::fprintf(stderr, "ryxlate import: %s is left as it was%s\n",
                 BelowTree(p.resources, d.path).c_str(),
                 p.force ? "" : " (--force writes texts that fail the template checks)");
    return kExitProblems;
  }
  if (changes.empty()) {
    std::printf("%s: no text changed\n", BelowTree(p.resources, d.path).c_str());
    return kExitFine;
  }

  std::string content;
  if (d.exists) {
    // An entry continued to the end of the file would swallow what follows.
    if (!appended.empty() && !d.spans.entries.empty() && d.spans.entries.back().continuedToEnd) {
      appended.insert(appended.begin(), "");
    }
    content = RewriteLines(ReadWhole(d.path), replacements, appended);
  } else {
    std::vector<std::string> header;
    // Names the character set that the loop converted the keys and texts to, so that reading the
    // new file interprets its bytes the same way.
    if (d.dictionary) header = {"Charset " + d.charset, ""};
    header.insert(header.end(), appended.begin(), appended.end());
    content = RewriteLines("", {}, header);
    const std::size_t slash = d.path.rfind('/');
    // One level is enough, as the resource directory itself was checked at the start and only the
    // locale's directory below it can be absent.
    if (slash != std::string::npos && !IsDirectory(d.path.substr(0, slash)) &&
        ::mkdir(d.path.substr(0, slash).c_str(), 0777) != 0) {
      return FormatError("cannot create the directory " + d.path.substr(0, slash));
    }
  }
  // d.spans still describes the file as it was before the write, which is what ProvesOut needs to
  // tell that the untouched keys kept their texts.
  const auto prove = [&](const std::string& written, std::string& why) {
    return ProvesOut(d, written, changes, why);
  };
  if (!ReplaceFileAtomically(d.path, content, error, prove)) {
    std::fprintf(stderr, "ryxlate import: %s\n", error.c_str());
    return kExitProblems;
  }
  // Each change went either into a replacement or into the appended lines, so the difference
  // counts the new entries: 5 changes with 3 replacements print as 3 changed, 2 added.
  std::printf("%s: %zu text(s) changed, %zu added\n", BelowTree(p.resources, d.path).c_str(),
              replacements.size(), changes.size() - replacements.size());
  return kExitFine;
}

}  // namespace ryxtool
