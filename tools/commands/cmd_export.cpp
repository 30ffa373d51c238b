// SPDX-License-Identifier: Apache-2.0
// ryxlate export: the texts of locales as PO or XLIFF files for translators'
// tools, with the reference text beside each translation.
#include <cstdio>
#include <cstdlib>

#include "cli/commands.h"
#include "exchange/exchange_catalogue.h"
#include "exchange/exchange_tree.h"
#include "exchange/po_exchange.h"
#include "exchange/xliff_exchange.h"
#include "gate/stale_texts.h"
#include "gate/template_checks.h"
#include "rules/ascii_case.h"
#include "system/process.h"
#include "view/lookup.h"

namespace ryxtool {

namespace {

// Used for usage errors and the command's entry; the fprintf messages below repeat the name
// literally.
constexpr char kCommand[] = "export";

// The units of the reference's `entries` (texts or buttons) with the
// translations of `target` (null for a template).
void AddUnits(const std::string& resources,
              const std::vector<ServedEntry>& entries, const LocaleView* target,
              bool buttons, ExchangeCatalogue& catalogue) {
  // The reference decides which units exist and in what order. A key the target lacks still yields
  // a unit, with `translated` left unset.
  for (const ServedEntry& ref : entries) {
    ExchangeUnit unit;
    unit.key = ref.key;
    unit.button = buttons;
    unit.source = ref.value;
    unit.places.push_back({BelowTree(resources, ref.file), ref.line});
    unit.placeholders = ListPlaceholders(ref.value);
    if (target != nullptr) {
      if (const ServedEntry* t = FindServed(*target, buttons, ref.key)) {
        unit.target = t->value;
        // A flag of its own is needed because a translation may be an empty text, which `target`
        // alone could not tell from a missing one.
        unit.translated = true;
        // The second place is added only when it differs. A locale may be served by the very entry
        // the reference uses, and that file and line would then be listed twice.
        if (t->file != ref.file || t->line != ref.line) {
          unit.places.push_back({BelowTree(resources, t->file), t->line});
        }
      }
    }
    catalogue.units.push_back(std::move(unit));
  }
}

// The catalogue of `target` (null for a template) against `reference`: its
// texts, then its buttons, which only dictionary files hold.
ExchangeCatalogue Catalogue(const std::string& resources,
                            const LocaleView& reference,
                            const std::string& locale,
                            const LocaleView* target) {
  ExchangeCatalogue catalogue;
  catalogue.application = reference.application;
  // The default bundle has an empty locale name, and the exchange formats are given "en" as the
  // source language in its place.
  catalogue.sourceLocale = reference.locale.empty() ? "en" : reference.locale;
  catalogue.targetLocale = locale;
  AddUnits(resources, reference.entries, target, false, catalogue);
  // A template includes the reference's buttons whatever its target will be; for a real locale
  // they are added only if dictionary files serve it. Testing for null first also guards the
  // dereference.
  if (target == nullptr || target->kind == LocaleKind::kDictionary) {
    AddUnits(resources, reference.buttons, target, true, catalogue);
  }
  return catalogue;
}

// The keys of `target` the reference lacks: left out, and told.
void NoteKeysBeyondReference(const LocaleView& reference,
                             const LocaleView& target) {
  std::size_t count = 0;
  for (const ServedEntry& e : target.entries) {
    if (reference.Find(e.key) == nullptr) ++count;
  }
  if (count > 0) {
    // Goes to standard error, since "-o -" sends the exported file itself to standard output.
    std::fprintf(stderr,
                 "ryxlate export: note: %zu key(s) of '%s' are not in the "
                 "reference and are "
                 "left out\n",
                 count, target.locale.c_str());
  }
}

// For "shop" and "de" this gives shop.pot, shop_de.po or shop_de.xlf. RunExport has already
// limited the format to three names, so whatever is neither pot nor po is xliff.
std::string FileNameFor(const std::string& app, const std::string& locale,
                        const std::string& format) {
  if (format == "pot") return app + ".pot";
  return app + "_" + locale + (format == "po" ? ".po" : ".xlf");
}

// Marks the units of `stale` translations fuzzy, with the reference text
// they were made for.
void MarkStale(const std::vector<StaleText>& stale,
               ExchangeCatalogue& catalogue) {
  for (ExchangeUnit& unit : catalogue.units) {
    for (const StaleText& s : stale) {
      // Untranslated units are left alone: without a translation there is nothing that could be
      // out of date.
      if (ryx::AsciiEquals(s.entry->key, unit.key) && unit.translated) {
        unit.fuzzy = true;
        unit.previousSource = s.before;
      }
    }
  }
}

// Who the PO header names: --last-translator, else $EMAIL with $DEBFULLNAME
// or $NAME (as gettext's and Debian's tools take them); --bugs-to, else the
// last translator's address.
void Contacts(const Invocation& in, ExchangeCatalogue& catalogue) {
  // An explicit option wins over the environment. An EMAIL that is set but empty counts as unset,
  // and the translator then stays as it was. The same holds for DEBFULLNAME, after which NAME is
  // tried; with neither, the address itself stands in for the name before the angle brackets.
  if (const std::string* given = in.Value("--last-translator")) {
    catalogue.lastTranslator = *given;
  } else if (const char* email = std::getenv("EMAIL");
             email != nullptr && *email != '\0') {
    const char* name = std::getenv("DEBFULLNAME");
    if (name == nullptr || *name == '\0') name = std::getenv("NAME");
    catalogue.lastTranslator = name != nullptr && *name != '\0'
                                   ? std::string(name) + " <" + email + ">"
                                   : std::string(email) + " <" + email + ">";
  }
  if (const std::string* given = in.Value("--bugs-to")) {
    catalogue.bugsTo = *given;
  } else {
    // Has to come after lastTranslator is settled, because the address is cut out of it. For "T
    // <ab>" the brackets are at 2 and 5, so substr(3, 2) gives "ab". A text without brackets, or
    // with nothing between them, leaves bugsTo unset.
    const std::size_t open = catalogue.lastTranslator.find('<');
    const std::size_t close = catalogue.lastTranslator.rfind('>');
    if (open != std::string::npos && close != std::string::npos &&
        close > open + 1)
      catalogue.bugsTo =
          catalogue.lastTranslator.substr(open + 1, close - open - 1);
  }
}

// Validates every option first, then loads the reference once and writes one file per locale from
// it. The reference and, with --since, its earlier state are shared by all locales; the target
// view and the catalogue are built afresh in each round.
int RunExport(const Invocation& in) {
  const auto value = [&in](const char* name) { return in.Value(name); };
  const std::string* resourcesGiven = in.Value("--resources");
  if (resourcesGiven == nullptr)
    return UsageError(kCommand, "needs --resources DIR");
  const std::string& resources = *resourcesGiven;
  const std::string* format = value("--format");
  if (format == nullptr ||
      (*format != "po" && *format != "pot" && *format != "xliff")) {
    return UsageError(kCommand, "needs --format po, pot or xliff");
  }
  const bool asTemplate = *format == "pot";
  const Args& args = in.Arguments();
  if (args.empty())
    return UsageError(kCommand, "needs APP and at least one LOCALE");
  // Skipping the first argument needs a list that is not empty, which the test above guarantees.
  const std::vector<std::string> locales(args.begin() + 1, args.end());
  // One condition serves two opposite rules: a template must have no locale, and the other formats
  // need at least one.
  if (asTemplate ? !locales.empty() : locales.empty()) {
    return UsageError(kCommand, asTemplate ? "a template (pot) takes no LOCALE"
                                           : "needs at least one LOCALE");
  }
  if (!IsDirectory(resources)) {
    return UsageError(kCommand, "no such directory: " + resources);
  }
  const std::string& app = args[0];
  const std::string* out = value("-o");
  const std::size_t files = asTemplate ? 1 : locales.size();
  // With several files -o can only be a directory. With a single one, an existing directory
  // receives the generated name and anything else is taken as the file's own path.
  const bool outIsDirectory =
      out != nullptr && (files > 1 || IsDirectory(*out));
  // Refused before anything is read or written, as every locale would otherwise go to the same
  // path.
  if (out != nullptr && files > 1 && !IsDirectory(*out)) {
    return UsageError(
        kCommand,
        "-o names no directory, and several files are written: " + *out);
  }

  LocaleView reference;
  std::string error;
  // The reference is converted to UTF-8 once, ahead of the loop, so the catalogues and the
  // comparison for --since work on converted text. A failure of either step leaves its reason in
  // `error`.
  if (!ReferenceView(resources, app, value("--reference"), reference, error) ||
      !ViewToUtf8(reference, ViewCharset(reference), error)) {
    std::fprintf(stderr, "ryxlate export: %s\n", error.c_str());
    return kExitUsage;
  }
  // --since: the tree as it was then, for the translations made for a
  // reference text that has changed since.
  TempDir beforeDir;
  LocaleView referenceBefore;
  const std::string* since = value("--since");
  if (since != nullptr) {
    if (asTemplate)
      return UsageError(kCommand,
                        "a template (pot) has no translations to "
                        "mark; --since goes with po and xliff");
    // Two different failures share this branch, and the message below tells them apart by asking
    // Ok() again; `error` is filled only when the directory was there and reading the revision
    // failed.
    if (!beforeDir.Ok() ||
        !TreeAtRevision(resources, *since, beforeDir.Path(), error)) {
      std::fprintf(stderr, "ryxlate export: --since %s: %s\n", since->c_str(),
                   beforeDir.Ok() ? error.c_str() : "cannot make a directory");
      return kExitUsage;
    }
    // A reference that did not exist then leaves nothing stale.
    std::string ignored;
    // A failure here is not an error of the command. The view is reset to an empty one so that a
    // half-filled or unconverted reference is not compared.
    if (!ReferenceView(beforeDir.Path(), app, value("--reference"),
                       referenceBefore, ignored) ||
        !ViewToUtf8(referenceBefore, ViewCharset(referenceBefore), ignored)) {
      referenceBefore = LocaleView();
    }
  }
  // A template goes through the same loop as the locales, as a single round with an empty locale
  // name.
  const std::vector<std::string> targets =
      asTemplate ? std::vector<std::string>{""} : locales;
  for (const std::string& locale : targets) {
    LocaleView target;
    // False for a locale that nothing serves, as well as for a template. Such a locale still gets
    // its file, with units that carry no translation, so translators can start from it.
    const bool served =
        !asTemplate && ServingView(resources, app, locale, target);
    if (served && !ViewToUtf8(target, ViewCharset(target), error)) {
      std::fprintf(stderr, "ryxlate export: %s\n", error.c_str());
      return kExitUsage;
    }
    if (served) NoteKeysBeyondReference(reference, target);
    // Null is passed for a template only; an unserved locale passes its empty view, which keeps
    // the two cases apart inside Catalogue.
    ExchangeCatalogue catalogue =
        Catalogue(resources, reference, locale, asTemplate ? nullptr : &target);
    Contacts(in, catalogue);
    LocaleView before;
    std::string ignored;
    // Marking needs the locale both now and at the revision. If it did not exist then, or its old
    // texts cannot be converted, the file is written without marks and the command goes on.
    if (since != nullptr && served &&
        ServingView(beforeDir.Path(), app, locale, before) &&
        ViewToUtf8(before, ViewCharset(before), ignored)) {
      // All four views have been converted to UTF-8 by now, so a file that merely changed its
      // character set does not look like a changed text.
      MarkStale(StaleTexts(referenceBefore, reference, before, target),
                catalogue);
    }
    const std::string name = FileNameFor(app, locale, *format);
    // Without -o the generated name is used as it stands, relative to the current directory. In
    // the last case `out` is a single file or "-".
    const std::string path = out == nullptr   ? name
                             : outIsDirectory ? *out + "/" + name
                                              : *out;
    const bool ok = *format == "xliff"
                        ? WriteXliffFile(path, catalogue, error)
                        : WritePoFile(path, catalogue, asTemplate, error);
    // A failed write ends the command at once; the files of the locales before it stay written.
    if (!ok) {
      std::fprintf(stderr, "ryxlate export: %s\n", error.c_str());
      return kExitUsage;
    }
  }
  return kExitFine;
}

}  // namespace

// The trailing flag is set here, while the other commands leave that field at its default.
extern const Command kExportCommand = {
    kCommand,
    "texts of locales as PO or XLIFF files for translators",
    {"--resources DIR --format po|pot|xliff [--reference LOCALE] [-o OUT] "
     "[--since REV] [--last-translator TRANSLATOR] [--bugs-to ADDRESS] APP "
     "LOCALE..."},
    "Writes one file per LOCALE for translators' tools: a PO file\n"
    "(APP_LOCALE.po: msgctxt the key, msgid the reference text, msgstr\n"
    "the translation or \"\" when the key has none, #: where each is\n"
    "written, #. the placeholders) or an XLIFF 1.2 file (APP_LOCALE.xlf).\n"
    "pot writes the template APP.pot and takes no LOCALE. A dictionary\n"
    "locale is shown as a host sees it, over its layered \".lang\" files;\n"
    "a bundle locale from the file that serves it.\n",
    {{"--resources", "DIR", "the tree to read", ValueCompletion::kDirectory},
     {"--format", "po|pot|xliff", "what to write", ValueCompletion::kWords,
      "po pot xliff"},
     {"--reference", "LOCALE",
      "the locale whose texts are the msgids (default: APP.properties, "
      "APP_en.properties, else EN)"},
     {"-o", "OUT",
      "the file to write (\"-\": standard output), or the directory for "
      "several (default: here)",
      ValueCompletion::kFile},
     {"--last-translator", "TRANSLATOR",
      "the Last-Translator of a PO header, \"NAME <EMAIL>\" (default: "
      "$EMAIL, with $DEBFULLNAME or $NAME)"},
     {"--since", "REV",
      "in a git repository: mark fuzzy, with the former reference text, "
      "every translation whose reference text changed since the revision "
      "REV while the translation did not"},
     {"--bugs-to", "ADDRESS",
      "the Report-Msgid-Bugs-To of a PO header (default: the last "
      "translator's address)"}},
    "Exit 2 when there is no reference or a file cannot be written.\n",
    RunExport,
    ArgumentCompletion::kNothing,
    /*optionsAfterArguments=*/true};

}  // namespace ryxtool
