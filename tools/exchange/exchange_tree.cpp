// SPDX-License-Identifier: Apache-2.0
#include "exchange/exchange_tree.h"

#include "exchange/text_charset.h"
#include "rules/ascii_case.h"
#include "rules/bundle_names.h"
#include "rules/locale.h"
#include "view/file_contents.h"

namespace ryxtool {

// Finds the texts a resource tree holds for a locale and brings them to UTF-8. ReferenceView and
// ServingView both fill a LocaleView: the first with the texts to translate from, the second by
// trying the locale's candidates in the order a host is served. The values of a dictionary view
// are still in the files' own character set, so a caller gets its name from ViewCharset and passes
// it to ViewToUtf8 before treating them as UTF-8.
const ServedEntry* FindServed(const LocaleView& view, bool button,
                              std::string_view key) {
  return button ? view.FindButton(key) : view.Find(key);
}

bool ReferenceView(const std::string& resources, const std::string& application,
                   const std::string* locale, LocaleView& view,
                   std::string& error) {
  IgnoreDiagnostics ignore;
  if (locale != nullptr) {
    if (ViewLocale(resources, application, *locale, view, ignore)) return true;
    error = "the tree has no file of " + application +
            " for the reference locale '" + *locale + "'";
    return false;
  }
  std::string reference;
  LocaleKind kind;
  // `kind` has no value until DefaultReference succeeds, and the && keeps ViewLocale from reading
  // it before then.
  if (DefaultReference(resources, application, reference, kind) &&
      ViewLocale(resources, application, reference, kind, view, ignore)) {
    return true;
  }
  error = "the tree has no reference for " + application + " (" +
          DefaultReferenceFiles(application) + "); name one with --reference";
  return false;
}

bool ServingView(const std::string& resources, const std::string& application,
                 const std::string& locale, LocaleView& view) {
  IgnoreDiagnostics ignore;
  const auto empty = [&](LocaleKind kind) {
    view = LocaleView();
    view.application = application;
    view.locale = locale;
    view.kind = kind;
    return false;
  };
  for (const std::string& candidate : ryx::LocaleFallbackChain(locale)) {
    // An empty candidate stands for the default bundle, which is tried separately below because
    // its texts must not count as a translation.
    if (candidate.empty()) break;
    if (ViewLocale(resources, application, candidate, LocaleKind::kBundle, view,
                   ignore)) {
      return true;
    }
  }
  LocaleView fallback;
  if (ViewLocale(resources, application, "", LocaleKind::kBundle, fallback,
                 ignore) ||
      ViewLocale(resources, application, std::string(ryx::kDefaultSourceLocale),
                 LocaleKind::kBundle, fallback, ignore)) {
    return empty(LocaleKind::kBundle);
  }
  // A new country of a language is served by the language's files.
  if (ViewLocale(resources, application, locale, LocaleKind::kDictionary, view,
                 ignore)) {
    // For "fr-BE" served from the "fr" directory, the view still carries the locale that was asked
    // for.
    view.locale = locale;
    return true;
  }
  const bool bundles =
      HasFilesOfKind(resources, application, LocaleKind::kBundle) &&
      !HasFilesOfKind(resources, application, LocaleKind::kDictionary);
  return empty(bundles ? LocaleKind::kBundle : LocaleKind::kDictionary);
}

std::string ViewCharset(const LocaleView& view, const std::string& fallback) {
  if (view.kind == LocaleKind::kBundle) return "UTF-8";
  std::string charset;
  // Later files overwrite the charset of earlier ones, and a file that cannot be read or names
  // none leaves it alone.
  for (const std::string& file : view.files) {
    FileContents contents;
    if (ReadLangFile(file, contents) && !contents.charset.empty())
      charset = contents.charset;
  }
  if (!charset.empty()) return charset;
  return view.files.empty() ? fallback : std::string(kDefaultLangCharset);
}

std::string BelowTree(const std::string& resources, const std::string& path) {
  std::string root = resources;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // The slash after the root is checked as well, so with the root "res" the path "res/a.lang"
  // becomes "a.lang" while "res2/a.lang" comes back unchanged.
  if (path.size() > root.size() + 1 &&
      path.compare(0, root.size(), root) == 0 && path[root.size()] == '/') {
    return path.substr(root.size() + 1);
  }
  return path;
}

bool ViewToUtf8(LocaleView& view, const std::string& charset,
                std::string& error) {
  if (IsUtf8Charset(charset)) return true;
  // Values are replaced as the loop goes, so after a failure the view holds a mix of converted and
  // unconverted texts and has to be discarded.
  for (auto* list : {&view.entries, &view.buttons}) {
    for (ServedEntry& e : *list) {
      std::string converted;
      std::string why;
      if (!ConvertText(e.value, charset, "UTF-8", converted, why)) {
        error = BelowTree("", e.file) + ":" + std::to_string(e.line) +
                ": the text of " + e.key + " is not valid " + charset;
        return false;
      }
      e.value = std::move(converted);
    }
  }
  return true;
}

}  // namespace ryxtool
