// SPDX-License-Identifier: Apache-2.0
#include "gate/tree_check.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "RyXlatePlus.h"
#include "gate/file_checks.h"
#include "gate/stale_texts.h"
#include "rules/ascii_case.h"
#include "rules/diagnostics.h"
#include "rules/dictionary_names.h"
#include "rules/locale.h"
#include "view/file_contents.h"

namespace ryxtool {

namespace {

// The default bundle has an empty locale string, which quoting would show as ''; a phrase without
// quotes takes its place, so messages stay readable.
std::string LocaleName(const std::string& locale) {
  return locale.empty() ? "default bundle" : "'" + locale + "'";
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Keeps the diagnostics that only a layered read raises: a character set
// that differs from the one earlier files left the translator.
class LayeredDiagnostics final : public ryx::DiagnosticSink {
 public:
  // Holds a reference, not a copy, so the vector must outlive the sink; CheckTree declares its
  // list just before the sink for this reason.
  explicit LayeredDiagnostics(std::vector<Finding>& findings)
      : m_Findings(findings) {}
  void Report(const ryx::Diagnostic& d) override {
    if (d.kind != ryx::DiagnosticKind::kLangDifferingCharset) return;
    // File and message are copied into strings of their own, so the finding does not depend on how
    // long the diagnostic's storage lasts.
    m_Findings.push_back({std::string(d.file), d.line, Severity::kError,
                          std::string(ryx::DiagnosticCode(d.kind)),
                          std::string(d.message), ""});
  }

 private:
  std::vector<Finding>& m_Findings;
};

// The plural categories of a locale string, by the language and country a
// translator of it reports (the library's split; "" for the default bundle).
std::vector<ryx::PluralCategory> CategoriesOf(const std::string& locale) {
  std::string language;
  std::string country;
  SplitLocale(locale, language, country);
  return ryx::PluralCategoriesOf(language.c_str(), country.c_str());
}

// The base of a category form such as "files[few]"; false for other keys.
bool CategoryForm(std::string_view key, ryx::PluralKeyName& name) {
  // A key whose split sets isCount is a plural key too, but it has no category to weigh against a
  // locale's needs. Returning false sends it through the ordinary missing and extra comparison in
  // CompareKeys.
  return ryx::SplitPluralKey(key, name) && !name.isCount;
}

// One object serves a whole CheckTree run, so its record of findings already made spans
// applications and locales. It keeps references to the options, the file checks and the findings,
// which must all outlive it.
class Comparison {
 public:
  Comparison(const TreeCheckOptions& options,
             const std::map<std::string, FileCheck>& files,
             std::vector<Finding>& findings)
      : m_Options(options), m_Files(files), m_Findings(findings) {}

  // The unsafe conversions of the reference's own texts.
  void CheckReference(const LocaleView& reference) {
    // Each text is its own reference here, so missing or extra placeholders cannot arise and the
    // reference is judged by itself. FormOf gets no second entry to fall back on.
    for (const ServedEntry& r : reference.entries) {
      for (const TemplateProblem& p :
           CompareTemplates(r.value, r.value, FormOf(r, nullptr))) {
        Add({r.file, r.line, p.severity, p.code, p.message, r.key});
      }
    }
  }

  void Compare(const LocaleView& reference, const LocaleView& view) {
    // A missing key has no line of its own to point to, so it is charged to the last file listed
    // for the view, or to the resource tree when the view lists no file.
    const std::string where =
        view.files.empty() ? m_Options.resources : view.files.back();
    const PluralForms plurals(reference);
    CompareKeys(reference, view, false, where, "key", &plurals);
    // Buttons are compared when both sides are dictionaries; a bundle on either side would
    // otherwise make all buttons of the other look missing or extra. They get no plural rules, so
    // a bracketed button name is matched literally.
    if (reference.kind == LocaleKind::kDictionary &&
        view.kind == LocaleKind::kDictionary) {
      CompareKeys(reference, view, true, where, "button", nullptr);
    }
    // This also finds forms the reference itself lacks. With files[one] and files[other] in both
    // texts and a locale whose categories include few, CompareKeys sees no difference, yet
    // files[few] is reported here, at the line of a sibling form.
    for (const PluralForms::Missing& m : plurals.MissingIn(view)) {
      Add({m.beside->file, m.beside->line, Severity::kWarning, "plural-missing",
           "plural form " + Quoted(m.key) + " is missing: the CLDR rules of " +
               Quoted(view.locale) +
               " use its category (the host gets another form for its counts)",
           m.key});
    }
    for (std::size_t i = 0; i < view.entries.size(); ++i) {
      const ServedEntry& e = view.entries[i];
      const ServedEntry* r = reference.Find(e.key, i);
      // An entry without a counterpart is left to CompareKeys, and an empty translation is skipped
      // before the template comparison, so it yields no placeholder-missing warnings.
      if (r == nullptr || e.value.empty()) continue;
      std::vector<TemplateProblem> problems =
          CompareTemplates(r->value, e.value, FormOf(e, r));
      // Edge problems join the template problems so that both kinds get the reference text
      // appended to their message by the one loop below.
      for (TemplateProblem& p : CompareTextEdges(r->value, e.value))
        problems.push_back(std::move(p));
      for (const TemplateProblem& p : problems) {
        Add({e.file, e.line, p.severity, p.code,
             p.message + " (reference: " + Quoted(r->value) + ")", e.key});
      }
    }
  }

 private:
  // Plural forms the locale does not need are not missing, and forms of the
  // reference's plural messages are not extra.
  void CompareKeys(const LocaleView& reference, const LocaleView& view,
                   bool buttons, const std::string& where, const char* what,
                   const PluralForms* plurals) {
    const std::string& locale = view.locale;
    const std::vector<ServedEntry>& wanted =
        buttons ? reference.buttons : reference.entries;
    const std::vector<ServedEntry>& have =
        buttons ? view.buttons : view.entries;
    // Each key is looked for at its own position first (locale_view.h).
    const auto find = [buttons](const LocaleView& in, const std::string& key,
                                std::size_t hint) {
      return (buttons ? in.FindButton(key, hint) : in.Find(key, hint)) !=
             nullptr;
    };
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      const ServedEntry& r = wanted[i];
      // The locale asked about is the view's, not the reference's: files[few] in the reference is
      // passed over for a locale with only one and other, but is looked for in a locale that uses
      // few.
      if (plurals != nullptr && plurals->NotNeeded(r.key, locale)) continue;
      if (!find(view, r.key, i)) {
        Add({where, 0, Severity::kWarning, "missing-key",
             std::string(what) + " " + Quoted(r.key) + " of the reference (" +
                 LocaleName(reference.locale) + ", " + r.file + ":" +
                 std::to_string(r.line) + ") is missing",
             r.key});
      }
    }
    for (std::size_t i = 0; i < have.size(); ++i) {
      const ServedEntry& e = have[i];
      // A translation may hold more forms than the reference: files[few] passes when the reference
      // has files[other]. If the reference has no plural message with the base files, the key goes
      // on to the extra-key test.
      if (plurals != nullptr && plurals->IsForm(e.key)) continue;
      if (!find(reference, e.key, i)) {
        Add({e.file, e.line, Severity::kWarning, "extra-key",
             std::string(what) + " " + Quoted(e.key) +
                 " is not in the reference (" + LocaleName(reference.locale) +
                 "): obsolete, misspelt, or new here and still to be added "
                 "to the reference?",
             e.key});
      }
    }
  }

  // The typed form of an entry: --typed-form, else the comment before the
  // entry in its file, else the one before the reference's entry.
  TypedForm FormOf(const ServedEntry& entry,
                   const ServedEntry* reference) const {
    if (m_Options.form != TypedForm::kUnknown) return m_Options.form;
    const auto at = [this](const ServedEntry& e) {
      const auto it = m_Files.find(e.file);
      // A file without a FileCheck counts as having no typed form, so the lookup falls through to
      // the reference's entry instead of failing.
      return it == m_Files.end() ? TypedForm::kUnknown
                                 : TypedFormAt(it->second.typedForms, e.line);
    };
    const TypedForm own = at(entry);
    // The result may still be kUnknown; CompareTemplates then tries both forms and warns when
    // exactly one of them is broken.
    if (own != TypedForm::kUnknown || reference == nullptr) return own;
    return at(*reference);
  }

  // Adds a finding once: a dictionary entry serves several locales.
  void Add(Finding finding) {
    // The message is not part of the identity. When one dictionary line serves two locales and
    // lacks the same plural form for both, the first locale compared is the one named. The fields
    // are copied into the set before the finding is moved away.
    if (m_Seen.insert({finding.file, finding.line, finding.code, finding.key})
            .second) {
      m_Findings.push_back(std::move(finding));
    }
  }

  const TreeCheckOptions& m_Options;
  const std::map<std::string, FileCheck>& m_Files;
  std::vector<Finding>& m_Findings;
  std::set<std::tuple<std::string, unsigned long, std::string, std::string>>
      m_Seen;
};

}  // namespace

// Gathers the distinct bases of the reference's plural keys, in order of first appearance. The
// index gives a base's position in m_Bases, and MissingIn uses the same position for its per-base
// records.
PluralForms::PluralForms(const LocaleView& reference) {
  for (const ServedEntry& e : reference.entries) {
    ryx::PluralKeyName name;
    if (!ryx::SplitPluralKey(e.key, name)) continue;
    // Insert is offered the position a new base would take. Getting that position back means the
    // base is new, and its text must be appended at once to keep index and list in step. After
    // files[one], files[other] gets the earlier position back and adds nothing.
    if (m_BaseIndex.Insert(name.base, m_Bases.size(), BaseAt()) ==
        m_Bases.size())
      m_Bases.emplace_back(name.base);
  }
}

bool PluralForms::IsForm(std::string_view key) const {
  ryx::PluralKeyName name;
  if (!CategoryForm(key, name)) return false;
  return m_BaseIndex.Find(name.base, BaseAt()) != KeyIndex::kAbsent;
}

// Judges the category alone and does not look the base up, which suffices because CompareKeys
// passes keys of the reference. For a locale needing one and other, files[few] gives true and
// files[other] gives false.
bool PluralForms::NotNeeded(std::string_view key,
                            const std::string& locale) const {
  ryx::PluralKeyName name;
  if (!CategoryForm(key, name)) return false;
  const std::vector<ryx::PluralCategory> needed = CategoriesOf(locale);
  return std::find(needed.begin(), needed.end(), name.category) == needed.end();
}

std::vector<PluralForms::Missing> PluralForms::MissingIn(
    const LocaleView& view) const {
  std::vector<Missing> missing;
  if (m_Bases.empty()) return missing;
  const std::vector<ryx::PluralCategory> needed = CategoriesOf(view.locale);
  // Per base, in one pass over the view: the entry that serves beside the
  // missing forms (its "other" form, else the first of its forms and its
  // own key) and the categories present.
  struct Seen {
    // Points into the view's entries and is handed out in Missing::beside, so the view must stay
    // alive and unchanged while the result is used.
    const ServedEntry* beside = nullptr;
    std::vector<ryx::PluralCategory> present;
  };
  std::vector<Seen> seen(m_Bases.size());
  for (const ServedEntry& e : view.entries) {
    ryx::PluralKeyName name;
    if (ryx::SplitPluralKey(e.key, name)) {
      const std::size_t at = m_BaseIndex.Find(name.base, BaseAt());
      // Plural messages the reference does not have are ignored here; CompareKeys reports their
      // keys as extra.
      if (at == KeyIndex::kAbsent) continue;
      Seen& s = seen[at];
      if (s.beside == nullptr ||
          (!name.isCount && name.category == ryx::PluralCategory::kOther)) {
        s.beside = &e;
      }
      // A count form shows that the message exists and can serve as the place to report, but it
      // fills no category.
      if (!name.isCount) s.present.push_back(name.category);
    } else {
      // A plain key equal to a base, such as files, also proves the message present. A locale
      // holding just that key is reported as lacking each category it needs.
      const std::size_t at = m_BaseIndex.Find(e.key, BaseAt());
      if (at != KeyIndex::kAbsent && seen[at].beside == nullptr)
        seen[at].beside = &e;
    }
  }
  for (std::size_t i = 0; i < m_Bases.size(); ++i) {
    const Seen& s = seen[i];
    if (s.beside == nullptr)
      continue;  // the whole message is missing: missing-key says so
    // With one, few and other needed and one and other present, the single result is files[few].
    // Results follow the reference's order of bases, then the order of the needed categories.
    for (const ryx::PluralCategory c : needed) {
      if (std::find(s.present.begin(), s.present.end(), c) == s.present.end()) {
        missing.push_back(
            {m_Bases[i] + "[" + ryx::PluralCategoryName(c) + "]", s.beside});
      }
    }
  }
  return missing;
}

// Writes `error` on failure and leaves it alone on success. CheckTree depends on this: an empty
// string in its noReference list means that the reference was read.
bool ReadReference(const std::string& resources, const std::string& application,
                   const std::string* requested, LocaleView& reference,
                   std::string& error, ryx::DiagnosticSink& sink) {
  // A reference named by the caller is not replaced by the default one when it cannot be read,
  // since comparing with another text than the one asked for would mislead.
  if (requested != nullptr) {
    if (ViewLocale(resources, application, *requested, reference, sink))
      return true;
    error = application + " has no locale '" + *requested +
            "' to take as the reference";
    return false;
  }
  std::string locale;
  LocaleKind kind = LocaleKind::kBundle;
  // DefaultReference must run first, because it fills the locale and kind that ViewLocale then
  // reads.
  if (DefaultReference(resources, application, locale, kind) &&
      ViewLocale(resources, application, locale, kind, reference, sink)) {
    return true;
  }
  error = application + " has no reference (" +
          DefaultReferenceFiles(application) + "); name one with --reference";
  return false;
}

// Returns false for an unknown application or an unreadable named reference, in both cases before
// the first finding is added. Problems in the texts are findings, not failures, so the result is
// then still true.
bool CheckTree(const TreeCheckOptions& options, std::vector<Finding>& findings,
               std::string& error) {
  const std::vector<std::string> known = ApplicationsIn(options.resources);
  std::vector<std::string> applications =
      options.applications.empty() ? known : options.applications;
  for (const std::string& app : applications) {
    // The binary search requires the list from ApplicationsIn to be sorted; with an unsorted one,
    // existing applications could be refused.
    if (!std::binary_search(known.begin(), known.end(), app)) {
      error = "the tree " + options.resources + " has no files of " + app;
      return false;
    }
  }
  const std::set<std::string> chosen(applications.begin(), applications.end());
  const auto selected = [&chosen](const std::string& app) {
    return chosen.count(app) != 0;
  };
  // References first, so that a bad --reference stops before any output.
  IgnoreDiagnostics ignore;
  // Both lists run parallel to `applications`: at one index stand an application's reference view
  // and the reason why it has none.
  std::vector<LocaleView> references(applications.size());
  std::vector<std::string> noReference(applications.size());
  for (std::size_t i = 0; i < applications.size(); ++i) {
    // Without a named reference, a failure does not stop the run; its text is kept and becomes a
    // no-reference note further down.
    if (!ReadReference(options.resources, applications[i], options.reference,
                       references[i], noReference[i], ignore) &&
        options.reference != nullptr) {
      error = noReference[i];
      return false;
    }
  }

  std::map<std::string, FileCheck> files;
  bool dictionaryApplications = false;
  const std::vector<TreeFile> treeFiles = TreeFiles(options.resources);
  // This needs a pass of its own: a file that belongs to no application may be listed before the
  // dictionary file that makes it relevant.
  for (const TreeFile& file : treeFiles) {
    dictionaryApplications =
        dictionaryApplications ||
        (file.kind == LocaleKind::kDictionary && selected(file.application));
  }
  for (const TreeFile& file : treeFiles) {
    // With no applications chosen, all files of the tree are checked. Otherwise a file without an
    // application name is included once a chosen application has dictionary files.
    const bool wanted = options.applications.empty() ||
                        selected(file.application) ||
                        (file.application.empty() && dictionaryApplications);
    if (!wanted) continue;
    // The check adds its findings directly, and the returned FileCheck is kept under the file's
    // path, where FormOf looks for typed forms. The map must be filled before the comparisons
    // below.
    files[file.path] = file.kind == LocaleKind::kBundle
                           ? CheckPropertiesFile(file.path, findings)
                           : CheckLangFile(file.path, findings);
  }

  // Bundle files a host's hyphen spelling of their locale does not reach.
  for (const std::string& app : applications) {
    for (const UnreachableSpelling& u :
         UnreachableSpellings(options.resources, app)) {
      // Used in the message when no bundle serves the spelling, to name the dictionary directory a
      // host would be left with.
      const std::string dictionary = ryx::LocaleDirectory(u.spelling);
      findings.push_back(
          {u.file, 0, Severity::kWarning, "locale-unreachable",
           "serves " + Quoted(u.locale) + " but not " + Quoted(u.spelling) +
               " (the catalogue adds a \"-\" spelling only after a "
               "two-letter language); a host asking " +
               Quoted(u.spelling) + " gets " +
               (u.servedBy.empty() ? "no bundle but the dictionary files of " +
                                         Quoted(dictionary)
                                   : u.servedBy) +
               (u.wouldServe.empty()
                    ? "; no bundle file name serves it"
                    : "; a file " + u.wouldServe + " would serve it"),
           ""});
    }
  }

  // Dictionary directories no locale string reads.
  for (const std::string& app : applications) {
    for (const UnreachableDirectory& u :
         UnreachableDirectories(options.resources, app)) {
      findings.push_back(
          {u.file, 0, Severity::kWarning, "locale-unreachable",
           "no locale string reads the directory " + Quoted(u.directory) +
               ": a host asking " + Quoted(u.spelling) + " reads " +
               Quoted(u.servedBy) +
               ", and only one passing the language and the country apart "
               "to GetLanguage reads this file; stats and export leave it "
               "out",
           ""});
    }
  }

  // Kept apart from `findings` because the same diagnostic can come back with several locales; the
  // list is merged without repeats after the loops.
  std::vector<Finding> layered;
  LayeredDiagnostics layeredSink(layered);
  Comparison comparison(options, files, findings);
  for (std::size_t i = 0; i < applications.size(); ++i) {
    const std::string& app = applications[i];
    if (!noReference[i].empty()) {
      findings.push_back({options.resources, 0, Severity::kNote, "no-reference",
                          noReference[i], ""});
      // An application without a reference gets neither comparisons nor layered reads of its
      // locales, but the checks of its files above still stand.
      continue;
    }
    const LocaleView& reference = references[i];
    comparison.CheckReference(reference);
    LocaleView referenceBefore;
    std::string ignored;
    // The earlier tree is optional. If its reference cannot be read, the error text is dropped and
    // just the stale-translation search is skipped for this application.
    const bool haveBefore =
        !options.before.empty() &&
        ReadReference(options.before, app, options.reference, referenceBefore,
                      ignored, ignore);
    for (const std::string& locale : LocalesOf(options.resources, app)) {
      for (const LocaleKind kind :
           {LocaleKind::kBundle, LocaleKind::kDictionary}) {
        const bool isReference = kind == reference.kind &&
                                 ryx::AsciiEquals(locale, reference.locale);
        // A bundle reference is not read again (a layered read of it tells
        // nothing: its one file has no layers).
        if (isReference && kind == LocaleKind::kBundle) continue;
        LocaleView view;
        // A dictionary reference is read here too, before the isReference test below, because the
        // read itself sends character set differences to layeredSink. Moving that test above this
        // call would lose them.
        if (!ViewLocaleRow(options.resources, app, locale, kind, view,
                           layeredSink))
          continue;
        if (isReference) continue;
        comparison.Compare(reference, view);
        LocaleView before;
        // A locale that the earlier tree lacks in this kind has no old translation to set against
        // the new one, so nothing in it can be called stale.
        if (!haveBefore ||
            !ViewLocale(options.before, app, locale, kind, before, ignore))
          continue;
        for (const StaleText& stale :
             StaleTexts(referenceBefore, reference, before, view)) {
          findings.push_back({stale.entry->file, stale.entry->line,
                              Severity::kWarning, "stale-translation",
                              "the reference text changed since " +
                                  options.since + " (it was " +
                                  Quoted(stale.before) +
                                  ") and the translation did not",
                              stale.entry->key});
        }
      }
    }
  }
  // A layered read repeats a file's own diagnostics for every locale over it.
  std::set<std::tuple<std::string, unsigned long, std::string>> reported;
  // Starting from the findings already made keeps a layered diagnostic from repeating one with the
  // same file, line and code. Each insertion below then also drops repeats within the layered
  // list.
  for (const Finding& g : findings) reported.insert({g.file, g.line, g.code});
  for (Finding& f : layered) {
    if (reported.insert({f.file, f.line, f.code}).second)
      findings.push_back(std::move(f));
  }
  // Runs last so that it receives the layered findings along with the others.
  options.codes.Apply(findings, files);
  return true;
}

}  // namespace ryxtool
