// SPDX-License-Identifier: Apache-2.0
// ryxlate import: translations from a PO or XLIFF file written back into the
// locale's own ".properties" or ".lang" file. Only entries whose text
// changed are rewritten; every other byte of the file stays.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <utility>

#include "cli/commands.h"
#include "exchange/atomic_file.h"
#include "exchange/exchange_catalogue.h"
#include "exchange/exchange_tree.h"
#include "exchange/import_target.h"
#include "exchange/po_exchange.h"
#include "exchange/xliff_exchange.h"
#include "gate/file_checks.h"
#include "gate/findings.h"
#include "gate/template_checks.h"
#include "rules/ascii_case.h"
#include "rules/dictionary_names.h"
#include "view/lookup.h"

namespace ryxtool {

namespace {

constexpr char kCommand[] = "import";

int FormatError(const std::string& message) {
  std::fprintf(stderr, "ryxlate import: %s\n", message.c_str());
  return kExitUsage;
}

// The "# ryxlate: typed-form=" comments of the files entries come from, each
// file read once, as check reads them; a file that cannot be read has none.
class TypedFormMarks {
 public:
  // The form in force at `line` of `file`.
  TypedForm At(const std::string& file, unsigned long line) {
    auto it = m_Files.find(file);
    if (it == m_Files.end()) {
      std::vector<Finding> ignored;
      const bool lang = ryx::ParseDictionaryFileName(file).has_value();
      it = m_Files
               .emplace(file, lang ? CheckLangFile(file, ignored)
                                   : CheckPropertiesFile(file, ignored))
               .first;
    }
    return TypedFormAt(it->second.typedForms, line);
  }

 private:
  std::map<std::string, FileCheck> m_Files;
};

// Where the keys of a file's units come from when it does not name them (a
// PO file through a converter that drops msgctxt, an XLIFF file with ids
// only): the entries of the reference and of the locale.
class KeyFinder {
 public:
  KeyFinder(const std::string& resources,
            std::initializer_list<const LocaleView*> views)
      : m_Resources(resources) {
    for (const LocaleView* v : views) {
      if (v == nullptr) continue;
      for (const ServedEntry& e : v->entries) m_Entries.push_back({false, &e});
      for (const ServedEntry& e : v->buttons) m_Entries.push_back({true, &e});
    }
  }

  // The units `unit` stands for, with their keys: the entry at one of its
  // places (a file and line as export writes them), else the key one of its
  // places names (line 0), else its own key when the tree has it, else every
  // key of the reference `reference` whose text is its source. None when
  // nothing matches.
  std::vector<ExchangeUnit> Resolve(const ExchangeUnit& unit,
                                    const LocaleView* reference) const {
    for (const TextPlace& place : unit.places) {
      if (place.line == 0) continue;
      for (const auto& [button, e] : m_Entries) {
        if (e->line == place.line &&
            BelowTree(m_Resources, e->file) == place.file)
          return {Keyed(unit, e->key, button)};
      }
    }
    const std::string prefix = kButtonContextPrefix;
    for (const TextPlace& place : unit.places) {
      if (place.line != 0) continue;
      const bool button = place.file.compare(0, prefix.size(), prefix) == 0;
      const std::string key =
          button ? place.file.substr(prefix.size()) : place.file;
      if (Has(key, button)) return {Keyed(unit, key, button)};
    }
    if (!unit.key.empty() && Has(unit.key, unit.button)) return {unit};
    std::vector<ExchangeUnit> found;
    if (reference != nullptr) {
      for (const ServedEntry& e : reference->entries) {
        if (e.value == unit.source) found.push_back(Keyed(unit, e.key, false));
      }
      for (const ServedEntry& e : reference->buttons) {
        if (e.value == unit.source) found.push_back(Keyed(unit, e.key, true));
      }
    }
    return found;
  }

 private:
  static ExchangeUnit Keyed(const ExchangeUnit& unit, const std::string& key,
                            bool button) {
    ExchangeUnit keyed = unit;
    keyed.key = key;
    keyed.button = button;
    keyed.keyKnown = true;
    return keyed;
  }
  bool Has(const std::string& key, bool button) const {
    for (const auto& [b, e] : m_Entries) {
      if (b == button && ryx::AsciiEquals(e->key, key)) return true;
    }
    return false;
  }

  const std::string& m_Resources;
  std::vector<std::pair<bool, const ServedEntry*>> m_Entries;
};

// The translated units set in `edit`, each checked against the reference
// (`reference` null: the unit's own source text) and what the target can
// hold; `refused` when one fails and --force does not let it through, and
// `forcible` too when a template check failed, which --force lets by.
void ApplyUnits(const std::vector<const ExchangeUnit*>& units,
                const std::string& input, const ImportTarget& target,
                const LocaleView* reference, TypedForm form, bool force,
                const std::string& shown, ImportEdit& edit,
                std::vector<Finding>& findings, bool& refused, bool& forcible) {
  TypedFormMarks marks;
  std::string error;
  for (const ExchangeUnit* u : units) {
    if (u->button && !target.dictionary) {
      findings.push_back(
          {input, u->line, Severity::kWarning, "button-in-bundle",
           "a bundle holds no buttons; the label of " + u->key + " is left out",
           u->key});
      continue;
    }
    const ServedEntry* now = FindServed(target.served, u->button, u->key);
    if (now != nullptr && now->value == u->target) continue;
    const ServedEntry* ref = reference != nullptr
                                 ? FindServed(*reference, u->button, u->key)
                                 : nullptr;
    // --typed-form, else the comment before the entry in the file it is
    // served from (for a new key, the one in force at the end of the file it
    // goes into), else the one before the reference's entry.
    TypedForm entryForm = form;
    if (entryForm == TypedForm::kUnknown && now != nullptr)
      entryForm = marks.At(now->file, now->line);
    if (entryForm == TypedForm::kUnknown && now == nullptr && target.exists) {
      entryForm = marks.At(target.path, ULONG_MAX);
    }
    if (entryForm == TypedForm::kUnknown && ref != nullptr)
      entryForm = marks.At(ref->file, ref->line);
    const std::string& against = ref != nullptr ? ref->value : u->source;
    std::vector<TemplateProblem> problems =
        CompareTemplates(against, u->target, entryForm);
    for (TemplateProblem& problem : CompareTextEdges(against, u->target))
      problems.push_back(std::move(problem));
    // As check reports it in the file written.
    if (u->target.empty() && !against.empty()) {
      problems.push_back({Severity::kWarning, "empty-value",
                          "the translation is empty: the host shows no text"});
    }
    // A translation made for a reference text that has changed since the
    // file was written, as check --since reports one.
    if (ref != nullptr && u->source != ref->value) {
      problems.push_back(
          {Severity::kWarning, "stale-translation",
           "the translation was made for the reference text '" + u->source +
               "', which is now '" + ref->value +
               "' (a file exported with --reference is imported with it)"});
    }
    for (const TemplateProblem& problem : problems) {
      Severity severity = problem.severity;
      if (severity == Severity::kError && force) severity = Severity::kWarning;
      if (severity == Severity::kError) refused = forcible = true;
      findings.push_back(
          {input, u->line, severity, problem.code, problem.message, u->key});
    }
    if (!edit.Set(u->key, u->button, u->target, error)) {
      refused = true;
      findings.push_back({input, u->line, Severity::kError, "unwritable-text",
                          error + " (" + shown + ")", u->key});
    } else if (now == nullptr && reference != nullptr && ref == nullptr) {
      findings.push_back(
          {input, u->line, Severity::kNote, "new-key",
           std::string(u->button ? "button" : "key") + " '" + u->key +
               "' is not in the reference; it is added to " + shown,
           u->key});
    }
  }
}

// Whether the target's file holds what was read from it (absent when it was).
bool StillAsRead(const ImportTarget& target) {
  std::string now;
  std::string ignored;
  if (!ReadWholeFile(target.path, now, ignored)) {
    struct stat st {};
    return !target.exists && ::lstat(target.path.c_str(), &st) != 0 &&
           errno == ENOENT;
  }
  return target.exists && now == target.content;
}

// A debugging aid for the re-reading above: with
// RYXLATE_DEBUG_HOLD_BEFORE_REPLACE=FILE, import waits (up to a minute)
// between writing its temporary file and reading the target again until
// FILE exists, so that a change can be made to the target meanwhile. It
// only looks for FILE, and never writes or reads it.
void HoldBeforeReplacing() {
  const char* until = std::getenv("RYXLATE_DEBUG_HOLD_BEFORE_REPLACE");
  if (until == nullptr || *until == 0) return;
  struct stat st {};
  for (int i = 0; i < 6000 && ::stat(until, &st) != 0; ++i) ::usleep(10000);
}

int RunImport(const Invocation& in) {
  const std::string* resourcesGiven = in.Value("--resources");
  if (resourcesGiven == nullptr)
    return UsageError(kCommand, "needs --resources DIR");
  const std::string& resources = *resourcesGiven;
  const std::string* format = in.Value("--format");
  if (format == nullptr || (*format != "po" && *format != "xliff")) {
    return UsageError(kCommand, "needs --format po or xliff");
  }
  TypedForm form = TypedForm::kUnknown;
  const std::string* formName = in.Value("--typed-form");
  if (formName != nullptr && !ParseTypedForm(*formName, form)) {
    return UsageError(kCommand,
                      "--typed-form is insert-variable or insert-variable-va");
  }
  const Args& args = in.Arguments();
  if (args.size() != 3)
    return UsageError(kCommand, "needs APP, LOCALE and FILE");
  const std::string& app = args[0];
  const std::string& locale = args[1];
  const std::string& input = args[2];
  if (!IsDirectory(resources))
    return UsageError(kCommand, "no such directory: " + resources);

  ExchangeCatalogue catalogue;
  std::string error;
  const bool read = *format == "po" ? ReadPoFile(input, catalogue, error)
                                    : ReadXliffFile(input, catalogue, error);
  if (!read) return FormatError(error);
  // A file that names no application or locale (as converters write them)
  // is taken for the ones given.
  if (!catalogue.application.empty() && catalogue.application != app) {
    return FormatError(input + ": the file is for the application '" +
                       catalogue.application + "', not '" + app + "'");
  }
  // A PO file names its locale in gettext's spelling, which keeps no "-".
  const bool po = *format == "po";
  if (!catalogue.targetLocale.empty() &&
      !ryx::AsciiEquals(
          po ? PoLanguage(catalogue.targetLocale) : catalogue.targetLocale,
          po ? PoLanguage(locale) : locale)) {
    return FormatError(input + ": the file is for the locale '" +
                       catalogue.targetLocale + "', not '" + locale + "'");
  }

  // The texts the translations are checked against: those of the locale
  // --reference names (as export --reference showed them), else the default
  // reference, else the file's own source texts.
  const std::string* referenceLocale = in.Value("--reference");
  LocaleView reference;
  const bool haveReference =
      ReferenceView(resources, app, referenceLocale, reference, error) &&
      ViewToUtf8(reference, ViewCharset(reference), error);
  if (!haveReference && referenceLocale != nullptr) return FormatError(error);
  const bool force = in.Has("--force");
  // Imports and pseudo into one tree take turns; an editor or any other writer
  // that does not take the lock is caught by the re-reading before the rename,
  // and the texts are applied again to what it wrote.
  DirectoryLock lock(resources, [&resources] {
    std::fprintf(stderr,
                 "ryxlate import: waiting for another import or pseudo into "
                 "%s\n",
                 resources.c_str());
  });
  if (!lock.Held()) {
    if (!lock.Unsupported()) return FormatError(lock.Error());
    // Such as NFS, which locks only descriptors open for writing.
    std::fprintf(stderr,
                 "ryxlate import: note: %s; going on without the lock (the "
                 "file is read again before it is replaced)\n",
                 lock.Error().c_str());
  }
  constexpr int kAttempts = 5;
  for (int attempt = 1;; ++attempt) {
    // Again: the tree as it is now, after the change that was seen.
    if (attempt > 1) ForgetTreeScans();
    ImportTarget target;
    if (!ChooseImportTarget(resources, app, locale, target, error))
      return FormatError(error);
    const std::string shown = BelowTree(resources, target.path);

    // Units whose key the file does not name get it from the tree.
    std::vector<ExchangeUnit> resolved;
    const KeyFinder finder(
        resources, {haveReference ? &reference : nullptr, &target.served});
    for (const ExchangeUnit& u : catalogue.units) {
      if (u.keyKnown || !u.translated) {
        resolved.push_back(u);
        continue;
      }
      std::vector<ExchangeUnit> keyed =
          finder.Resolve(u, haveReference ? &reference : nullptr);
      // A unit with places came through a converter, and its id (if any) is
      // no key; one with neither is refused too. Else its id is a new key.
      if (keyed.empty() && (u.key.empty() || !u.places.empty())) {
        return FormatError(
            input + ":" + std::to_string(u.line) +
            (*format == "po"
                 ? ": the message \"" + u.source + "\" has no msgctxt"
                 : ": the unit \"" + u.key + "\" has no resname") +
            ", and neither its places nor its text match a key of the "
            "reference; nothing is written");
      }
      if (keyed.empty()) keyed.push_back(u);
      resolved.insert(resolved.end(), keyed.begin(), keyed.end());
    }

    // One translation a key (ASCII case ignored, as the tree's keys):
    // units that repeat it are taken once; two that differ leave no way to
    // tell which is meant, and nothing is written.
    std::vector<Finding> findings;
    bool refused = false;
    bool forcible = false;
    std::vector<const ExchangeUnit*> units;
    std::map<std::pair<bool, std::string>, std::size_t> byKey;
    for (const ExchangeUnit& u : resolved) {
      if (!u.translated) continue;
      const auto [it, added] = byKey.emplace(
          std::make_pair(u.button, FoldedKey(u.key)), units.size());
      if (added) {
        units.push_back(&u);
      } else if (units[it->second]->target != u.target) {
        const ExchangeUnit& first = *units[it->second];
        refused = true;
        findings.push_back(
            {input, u.line, Severity::kError, "duplicate-key",
             std::string(u.button ? "button" : "key") + " '" + u.key +
                 "' is translated twice, differently: here and at line " +
                 std::to_string(first.line) + " ('" + first.key + "')",
             u.key});
      }
    }

    ImportEdit edit(target);
    ApplyUnits(units, input, target, haveReference ? &reference : nullptr, form,
               force, shown, edit, findings, refused, forcible);
    if (refused) {
      PrintFindings(std::cout, findings, false);
      std::cout.flush();
      std::fprintf(stderr, "ryxlate import: %s is left as it was%s\n",
                   shown.c_str(),
                   forcible ? " (--force writes texts that fail the template "
                              "checks)"
                            : "");
      return kExitProblems;
    }
    if (edit.Empty()) {
      PrintFindings(std::cout, findings, false);
      std::printf("%s: no text changed\n", shown.c_str());
      return kExitFine;
    }
    const std::size_t slash = target.path.rfind('/');
    const std::string directory = target.path.substr(0, slash);
    if (!target.exists && !IsDirectory(directory) &&
        ::mkdir(directory.c_str(), 0777) != 0) {
      return FormatError("cannot create the directory " + directory);
    }
    bool disproved = false;
    bool changed = false;
    const auto prove = [&](const std::string& written, std::string& why) {
      HoldBeforeReplacing();
      if (!edit.ProvesOut(written, why)) {
        disproved = true;
        return false;
      }
      if (!StillAsRead(target)) {
        changed = true;
        why = target.path + " changed while the import was made";
        return false;
      }
      return true;
    };
    if (!WriteFileAtomically(target.path, edit.Content(), error, prove)) {
      if (changed && attempt < kAttempts) continue;
      if (changed) {
        std::fprintf(stderr,
                     "ryxlate import: %s keeps changing; nothing is written\n",
                     shown.c_str());
        return kExitProblems;
      }
      std::fprintf(stderr, "ryxlate import: %s\n", error.c_str());
      return disproved ? kExitProblems : kExitUsage;
    }
    PrintFindings(std::cout, findings, false);
    std::printf("%s: %zu text(s) changed, %zu added\n", shown.c_str(),
                edit.Rewritten(), edit.Added());
    return kExitFine;
  }
}

}  // namespace

extern const Command kImportCommand = {
    kCommand,
    "translations from a PO or XLIFF file into the tree",
    {"--resources DIR --format po|xliff [--force] [--typed-form FORM] "
     "[--reference LOCALE] APP LOCALE FILE"},
    "Writes the translations of FILE into the locale's own file, one a\n"
    "host asking LOCALE reads: APP_LOCALE.properties for a bundle\n"
    "application; for a dictionary the most specific \".lang\" file of the\n"
    "directory the request reads, or a new LANG[-CC]/APP.lang. Only\n"
    "texts that changed are rewritten, new keys are added at the end,\n"
    "every other line stays as it is; untranslated entries are skipped.\n"
    "The file is replaced atomically.\n",
    {{"--resources", "DIR", "the tree to write into",
      ValueCompletion::kDirectory},
     {"--format", "po|xliff", "what FILE is", ValueCompletion::kWords,
      "po xliff"},
     {"--force", nullptr,
      "write texts that fail the template checks (typed-mismatch, "
      "unsafe-conversion) too; missing placeholders only warn"},
     {"--typed-form", "FORM",
      "insert-variable or insert-variable-va: the insert function the host "
      "feeds typed templates to; by default a \"# ryxlate: typed-form=...\" "
      "comment before the entry (in the locale's file, else the "
      "reference's) says, else a typed text must be right under both",
      ValueCompletion::kWords, "insert-variable insert-variable-va"},
     {"--reference", "LOCALE",
      "check the texts against LOCALE's, as export --reference showed them "
      "(default: the default reference, else FILE's source texts)"}},
    "Exit 1 when a text is refused or FILE translates one key twice,\n"
    "differently (nothing is written then), 2 when FILE is\n"
    "no valid PO or XLIFF file, or is for another application or locale,\n"
    "or the tree has no file of the --reference locale.\n",
    RunImport};

}  // namespace ryxtool
