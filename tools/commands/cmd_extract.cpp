// SPDX-License-Identifier: Apache-2.0
// ryxlate extract: the keys a host's sources pass to the library, against
// the application's reference texts.
#include <cstdio>
#include <iostream>
#include <optional>
#include <set>

#include "RyXlatePlus.h"
#include "cli/commands.h"
#include "exchange/atomic_file.h"
#include "exchange/source_keys.h"
#include "gate/findings.h"
#include "gate/reference_texts.h"
#include "rules/ascii_case.h"
#include "rules/dictionary_names.h"
#include "view/file_contents.h"

namespace ryxtool {

namespace {

// Checks one application's reference texts against the keys its sources pass, in both directions:
// a key the reference lacks gives undefined-key, an entry no source uses gives unused-key.
// RunExtract drives it in a fixed order: options and arguments, the reference, the keyword specs,
// the sources, the optional template, then the comparison. A failure before the comparison ends
// the run without printing any finding. Both directions add to one findings list, which
// ReadReference is handed first and which decides the exit status at the end.
constexpr char kCommand[] = "extract";

// The directory names ("Directory NAME PATH") of dictionary files.
std::vector<std::string> DirectoriesOf(const LocaleView& view) {
  std::vector<std::string> names;
  for (const std::string& file : view.files) {
    FileContents contents;  // its diagnostics: the view has reported them
    // A dictionary file that cannot be read adds no names, so a directory declared only there is
    // later reported as undefined.
    if (!ReadLangFile(file, contents)) continue;
    names.insert(names.end(), contents.directories.begin(),
                 contents.directories.end());
  }
  return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names) {
    // ASCII case is ignored, as it is for buttons and folded keys, so "Docs" in a source matches
    // "docs" in a dictionary.
    if (ryx::AsciiEquals(n, name)) return true;
  }
  return false;
}

// The result points into view.buttons, so it holds only while the view is alive and unchanged. The
// first match wins, and null means no such button.
const ServedEntry* FindButton(const LocaleView& view, const std::string& name) {
  for (const ServedEntry& e : view.buttons) {
    if (ryx::AsciiEquals(e.key, name)) return &e;
  }
  return nullptr;
}

// A file shared by every program of the product: its keys are not this
// application's to use.
bool IsSharedFile(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // Only the part after the last slash is parsed: for "de/App.lang" the slash is at 2 and parsing
  // starts at 3. A path without a slash is parsed whole.
  const std::optional<std::string> application =
      ryx::ParseDictionaryFileName(std::string_view(path).substr(
          slash == std::string::npos ? 0 : slash + 1));
  // No value means the name is not a dictionary file's, such as a bundle's, and gives false. A
  // value that is empty is a dictionary file naming no application, which is the shared case.
  return application && application->empty();
}

const char* UseName(KeyUse use) {
  switch (use) {
    case KeyUse::kText:
      return "key";
    case KeyUse::kPlural:
      return "plural message";
    case KeyUse::kButton:
      return "button";
    case KeyUse::kDirectory:
      return "directory";
  }
  // Reached only for a value outside the enumerators. As the switch has no default, compilers that
  // warn about unhandled enumerators can point here when KeyUse grows.
  return "key";
}

Finding Warning(const std::string& file, unsigned long line, const char* code,
                std::string message, const std::string& key) {
  Finding finding;
  finding.file = file;
  finding.line = line;
  finding.severity = Severity::kWarning;
  finding.code = code;
  finding.message = std::move(message);
  finding.key = key;
  return finding;
}

int RunExtract(const Invocation& in) {
  const std::string* resources = in.Value("--resources");
  if (resources == nullptr)
    return UsageError(kCommand, "needs --resources DIR");
  const Args& args = in.Arguments();
  // Two arguments are the minimum, which makes args[0] valid and leaves at least one source below.
  if (args.size() < 2)
    return UsageError(kCommand, "needs APP and at least one SOURCE");
  const std::string& app = args[0];
  const std::vector<std::string> sources(args.begin() + 1, args.end());
  std::vector<Finding> findings;
  LocaleView view;
  std::string error;
  if (!ReadReference(*resources, app, view, findings, error)) {
    std::fprintf(stderr, "ryxlate extract: %s\n", error.c_str());
    return kExitUsage;
  }
  const std::vector<std::string> keywords = in.Values("--keyword");
  // The first malformed spec ends the run before any source is read.
  for (const std::string& spec : keywords) {
    if (!IsKeywordSpec(spec)) {
      return UsageError(kCommand,
                        "--keyword takes NAME, NAME:N or NAME:N,Mt, "
                        "not '" +
                            spec + "'");
    }
  }
  std::vector<SourceKey> keys;
  const std::string* potPath = in.Value("--pot");
  std::string pot;
  // Failure ends the run instead of comparing the keys found so far: with an incomplete set,
  // entries that are in use would look unused. The template text is requested only when --pot
  // gives a place for it.
  if (!ExtractSourceKeys(sources, keys, error, keywords,
                         potPath != nullptr ? &pot : nullptr)) {
    std::fprintf(stderr, "%s\nryxlate extract: nothing reported\n",
                 error.c_str());
    return kExitUsage;
  }
  // Written before the comparison, so the template is there even when the run ends with findings.
  if (potPath != nullptr && !WriteFileAtomically(*potPath, pot, error)) {
    std::fprintf(stderr, "ryxlate extract: %s\n", error.c_str());
    return kExitUsage;
  }
  const bool dictionary = view.kind == LocaleKind::kDictionary;
  const std::vector<std::string> directories =
      dictionary ? DirectoriesOf(view) : std::vector<std::string>();
  // Used only in messages. A bundle is named by its first file, and at() throws if the view lists
  // none.
  const std::string reference =
      dictionary ? "the English dictionary files of " + app : view.files.at(0);

  // These sets hold folded keys, so every lookup must fold too. Texts and buttons are kept apart,
  // so that using a button does not mark a text of the same name as used.
  std::set<std::string> usedTexts;
  std::set<std::string> usedButtons;
  std::set<std::string> usedPlurals;  // bases whose forms are all used
  // The base of a plural form `base[variant]`, folded; "" for another key.
  const auto pluralBase = [](const std::string& key) {
    ryx::PluralKeyName name;
    // "files[one]" gives "files", while a plain "files" gives the empty string.
    return ryx::SplitPluralKey(key, name) ? FoldedKey(name.base)
                                          : std::string();
  };
  for (const SourceKey& k : keys) {
    bool found = false;
    std::string why;
    switch (k.use) {
      case KeyUse::kText:
        found = view.Find(k.key) != nullptr;
        // Recorded whether or not the key was found, which does no harm: the sets are only asked
        // about keys the reference has.
        usedTexts.insert(FoldedKey(k.key));
        break;
      case KeyUse::kPlural:
        // The plain key or any of its forms.
        found = view.Find(k.key) != nullptr;
        // A single form is enough: a plural use of "files" is found when the reference has only
        // "files[other]".
        for (const ServedEntry& e : view.entries)
          found = found || pluralBase(e.key) == FoldedKey(k.key);
        usedTexts.insert(FoldedKey(k.key));
        // Marks every form of the base as used, where a text use marks just the one key it names.
        usedPlurals.insert(FoldedKey(k.key));
        break;
      case KeyUse::kButton:
        found = FindButton(view, k.key) != nullptr;
        usedButtons.insert(FoldedKey(k.key));
        if (!dictionary) why = " (a bundle serves no button labels)";
        break;
      case KeyUse::kDirectory:
        // For a bundle the list is empty, so every directory use is reported, with the reason
        // appended. Directory uses are not recorded, as unused directories are not reported.
        found = Contains(directories, k.key);
        if (!dictionary) why = " (a bundle serves no directories)";
        break;
    }
    if (!found) {
      if (k.sharedText) {
        why +=
            " (the same text is passed for other uses too, at places xgettext "
            "lists together)";
      }
      findings.push_back(Warning(k.file, k.line, "undefined-key",
                                 std::string("the ") + UseName(k.use) + " '" +
                                     k.key + "' is not in " + reference + why,
                                 k.key));
    }
  }
  const auto unused = [&](const std::vector<ServedEntry>& entries,
                          const std::set<std::string>& used, const char* what) {
    for (const ServedEntry& e : entries) {
      // The address comparison tells the text pass from the button pass, so usedTexts itself must
      // be passed, not a copy. Only in the text pass does a plural use cover the forms: once
      // "files" is used as a plural, "files[one]" is skipped here.
      if (used.count(FoldedKey(e.key)) != 0 || IsSharedFile(e.file) ||
          (&used == &usedTexts && usedPlurals.count(pluralBase(e.key)) != 0))
        continue;
      findings.push_back(Warning(
          e.file, e.line, "unused-key",
          std::string("the ") + what + " '" + e.key + "' is used by no source",
          e.key));
    }
  };
  unused(view.entries, usedTexts, "key");
  unused(view.buttons, usedButtons, "button");

  PrintFindings(std::cout, findings, in.Has("--json"));
  std::cout.flush();
  return FindingsExitStatus(findings, true);
}

}  // namespace

// A const at namespace scope has internal linkage by default; extern lets other source files refer
// to this one. The values are positional and must follow the order of Command's fields.
extern const Command kExtractCommand = {
    kCommand,
    "the keys a host's sources use, against the reference",
    {"--resources DIR [--json] [--pot OUT.pot] [--keyword NAME[:ARG]] APP "
     "SOURCE..."},
    "Finds the keys the C and C++ SOURCEs pass to the library as string\n"
    "literals (Translate, PromptTranslate and CRyXlate::Format for\n"
    "texts, ButtonTranslate for buttons, getDirectory for directories,\n"
    "pointer and buffer forms alike; libRyXlatePlus's TranslatePlural,\n"
    "FormatPlural and ExplainPlural for plural messages, whose forms\n"
    "key[variant] they use, and FallbackTranslator's Translate, Format\n"
    "and Explain), with gettext's xgettext, and\n"
    "compares them with APP's reference texts (APP.properties, else\n"
    "APP_en.properties, else the English dictionary):\n"
    "  undefined-key  at the source's file and line: the reference\n"
    "                 lacks the key\n"
    "  unused-key     at the reference's file and line: no source uses\n"
    "                 the key (keys of (Common).lang are not counted)\n",
    {{"--resources", "DIR", "the tree of the reference",
      ValueCompletion::kDirectory},
     {"--json", nullptr,
      "one JSON array of {\"file\", \"line\", \"severity\", \"code\", "
      "\"message\", \"key\"}"},
     {"--pot", "OUT.pot",
      "also write the template of the keys found to OUT.pot (xgettext's "
      "output: each key as a msgid, with its places and its use), replaced "
      "in one step",
      ValueCompletion::kFile},
     {"--keyword", "NAME[:ARG]",
      "also a host's own function or macro NAME that takes a text's key, "
      "as xgettext names one: the first argument, the ARG-th (NAME:N), or "
      "the N-th of M (NAME:N,Mt); may be repeated"}},
    "Exit 0 when sources and reference agree, 1 with findings, 2 when a\n"
    "source cannot be read by xgettext (its messages are shown) or the\n"
    "reference cannot be found.\n",
    RunExtract,
    ArgumentCompletion::kFiles};

}  // namespace ryxtool
