// SPDX-License-Identifier: Apache-2.0
// Building the fallback chain through the public lookups only.
//
// CRyXlate::GetBundle answers a bundle when the catalogue has one for the
// locale or a locale it falls back to, and a dictionary translator
// otherwise. The bundle steps keep only bundles, so that dictionary
// translators take their own places near the end of the chain. A dictionary
// translator is told from a bundle by its serial number: getInc() is 0 for a
// bundle and counts from 1 for the dictionary side.
#include "fallback_chain.h"

#include <strings.h>

#include <utility>

#include "rules/locale.h"

namespace ryx::plus_internal {
namespace {

bool IsDictionary(CRyXlate* translator) { return translator->getInc() != 0; }

bool SameText(const char* a, const char* b) {
  return strcasecmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0;
}

// Two dictionary translators of one application, language and country read
// the same files: the English fallback of a language without files is one of
// these.
bool SameTranslator(CRyXlate* a, CRyXlate* b) {
  if (a == b) return true;
  return IsDictionary(a) && IsDictionary(b) &&
         SameText(a->getApplication(), b->getApplication()) &&
         SameText(a->getISO(), b->getISO()) &&
         SameText(a->getCountry(), b->getCountry());
}

class ChainBuilder {
 public:
  explicit ChainBuilder(const char* application) : m_Application(application) {}

  // A bundle without a locale is the default bundle, whichever step
  // reached it first (a locale without a bundle of its own falls back to it).
  void AddBundle(FallbackRole role, const std::string& locale) {
    XlateRef t =
        XlateRef::Adopt(CRyXlate::GetBundle(m_Application, locale.c_str()));
    if (!t || IsDictionary(t.get())) return;
    if (*t->getISO() == 0) {
      Add(FallbackRole::kDefaultBundle, std::string(), std::move(t));
    } else {
      Add(role, locale, std::move(t));
    }
  }

  void AddDictionary(FallbackRole role, const std::string& request,
                     const char* language, const char* country) {
    Add(role, request,
        XlateRef::Adopt(
            CRyXlate_GetLanguage(m_Application, language, country)));
  }

  std::vector<FallbackLink> Take() { return std::move(m_Chain); }

 private:
  void Add(FallbackRole role, const std::string& request, XlateRef t) {
    if (!t) return;
    for (const FallbackLink& link : m_Chain) {
      if (SameTranslator(link.translator.get(), t.get())) return;
    }
    FallbackLink link;
    link.role = role;
    link.request = request;
    link.dictionary = IsDictionary(t.get());
    link.translator = std::move(t);
    m_Chain.push_back(std::move(link));
  }

  const char* m_Application;
  std::vector<FallbackLink> m_Chain;
};

}  // namespace

std::vector<FallbackLink> BuildFallbackChain(const char* application,
                                             const char* locale) {
  if (application == nullptr || *application == 0) return {};
  const std::string requested =
      locale != nullptr && *locale != 0 ? locale : kDefaultRequestLanguage;

  ChainBuilder chain(application);
  // The locale, its parents in the catalogue's order, the default bundle.
  const std::vector<std::string> locales = LocaleFallbackChain(requested);
  for (std::size_t i = 0; i < locales.size(); ++i) {
    const FallbackRole role = i == 0 ? FallbackRole::kLocale
                              : locales[i].empty()
                                  ? FallbackRole::kDefaultBundle
                                  : FallbackRole::kParentLocale;
    chain.AddBundle(role, locales[i]);
  }

  // The dictionary request GetBundle makes of the locale.
  const DictionaryRequest request = DictionaryRequestOf(requested);
  chain.AddDictionary(
      FallbackRole::kLanguageDictionary, requested, request.language.c_str(),
      request.country.empty() ? nullptr : request.country.c_str());

  chain.AddBundle(FallbackRole::kEnglish, kDefaultRequestLanguage);
  chain.AddDictionary(FallbackRole::kEnglish, kDefaultRequestLanguage,
                      kDefaultRequestLanguage, nullptr);
  return chain.Take();
}

}  // namespace ryx::plus_internal
