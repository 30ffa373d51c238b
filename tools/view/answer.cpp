// SPDX-License-Identifier: Apache-2.0
#include "view/answer.h"

#include "rules/dictionary_names.h"
#include "rules/locale.h"
#include "system/process.h"

namespace ryxtool {

// Explains which files served a lookup by setting what the library's translator reports beside
// what the documented rules predict. LookUp asks the library first, then DescribeSetup settles the
// resource and dictionary places, and DescribeAnswer uses that setup to rebuild both sides of the
// choice. The translator decides whether the answer counts as a bundle; the rules supply the
// explanation, and a note records where the two part.
Setup DescribeSetup(bool resourcesGiven, const std::string& resourcesDir,
                    const std::string& resourcesHow) {
  Setup setup;
  if (resourcesGiven) {
    setup.haveResources = true;
    setup.resourceDir = resourcesDir;
    setup.resourceHow =
        resourcesHow.empty() ? "given with --resources" : resourcesHow;
    setup.dictionaryBase = resourcesDir;
    // The empty test comes first because back() on an empty string is undefined. A directory "res"
    // gives the base "res/", while "res/" stays as it is.
    if (setup.dictionaryBase.empty() || setup.dictionaryBase.back() != '/') {
      setup.dictionaryBase += "/";
    }
    setup.dictionaryHow = resourcesHow.empty()
                              ? "the resource directory given with --resources"
                              : "the resource directory";
    return setup;
  }
  const std::string self = SelfPath();
  const RootSearch search = SearchRoot(self, ryx::kResourceDirectoryName);
  setup.haveResources = search.found;
  setup.resourceDir = search.root;
  // A failed search still passes on its own explanation and the candidates it tried.
  setup.resourceHow = search.found ? "found by " + search.how : search.how;
  setup.tried = search.tried;
  setup.dictionaryBase = DictionaryBase(self, search, &setup.dictionaryHow);
  return setup;
}

namespace {

bool DescribesFile(const BundleEntry& entry, const std::string& iso,
                   const std::string& country) {
  std::string language;
  std::string fileCountry;
  SplitLocale(entry.fileLocale, language, fileCountry);
  return language == iso && fileCountry == country;
}

}  // namespace

Answer DescribeAnswer(const Setup& setup, const std::string& app,
                      const std::string& locale, CRyXlate* t) {
  Answer a;
  a.isBundle = t->getInc() == 0;
  a.iso = t->getISO() ? t->getISO() : "";
  a.country = t->getCountry() ? t->getCountry() : "";
  a.application = t->getApplication() ? t->getApplication() : "";

  if (setup.haveResources) {
    const BundleCatalogue catalogue = ScanBundles(setup.resourceDir);
    if (const std::vector<BundleEntry>* entries = catalogue.Find(app)) {
      // Copied, because the catalogue that owns the entries is local to this block.
      a.bundleEntries = *entries;
      a.resolution = ResolveBundle(*entries, locale);
    } else {
      a.resolution.chain.push_back(locale);
    }
  }
  if (a.isBundle) {
    if (a.resolution.found &&
        DescribesFile(a.resolution.entry, a.iso, a.country)) {
      a.bundleFile = a.resolution.entry.fileName;
    } else {
      // The predicted file does not match the translator, so the first scanned file with its
      // language and country is taken. If none matches, bundleFile stays empty; the note is set
      // either way.
      for (const BundleEntry& e : a.bundleEntries) {
        if (e.isFile && DescribesFile(e, a.iso, a.country)) {
          a.bundleFile = e.fileName;
          break;
        }
      }
      a.bundleNote =
          "the library's answer is not the file the documented "
          "fallback names";
    }
  } else if (a.resolution.found) {
    a.bundleNote = "the documented fallback names " +
                   a.resolution.entry.fileName +
                   ", but the library answered from the dictionary files";
  }

  // The dictionary request that GetBundle makes when no bundle serves.
  const ryx::DictionaryRequest request = ryx::DictionaryRequestOf(locale);
  const std::string& language = request.language;
  const std::string& country = request.country;
  a.language = language;
  a.requestedCountry = country;
  a.requestedFiles =
      DictionaryFiles(setup.dictionaryBase, app, language, country);
  if (!a.isBundle) {
    bool any = false;
    for (const DictionaryFile& f : a.requestedFiles) any = any || f.exists;
    // Needs both conditions: no requested file exists, and the language is not already the
    // fallback one. Upper-casing keeps the request's letter case out of the comparison.
    a.englishFallback = !any && ryx::DictionaryUpperCase(language.c_str()) !=
                                    ryx::kFallbackDictionaryLanguage;
    // Uses the translator's own names, not the request's, so after a fallback this list can differ
    // from requestedFiles.
    a.readFiles =
        DictionaryFiles(setup.dictionaryBase, a.application, a.iso, a.country);
  }
  return a;
}

LookedUp LookUp(const std::string& app, const std::string& locale,
                bool resourcesGiven, const std::string& resourcesDir,
                const std::string& resourcesHow) {
  LookedUp out;
  out.translator =
      ryx::XlateRef::Adopt(CRyXlate::GetBundle(app.c_str(), locale.c_str()));
  // DescribeAnswer dereferences the translator without a null test, so a failed lookup has to
  // leave here.
  if (!out.translator) return out;
  out.setup = DescribeSetup(resourcesGiven, resourcesDir, resourcesHow);
  out.answer = DescribeAnswer(out.setup, app, locale, out.translator.get());
  return out;
}

}  // namespace ryxtool
