// SPDX-License-Identifier: Apache-2.0
// The public lookup entry points: bundles first, then dictionary files.
#include <string>

#include "RyXlate.h"
#include "bundle/bundle_lookup.h"
#include "bundle/resource_scan.h"
#include "common/cpa_lock.h"
#include "common/resource_root.h"
#include "dictionary/real_xlate.h"
#include "rules/locale.h"

namespace {
bool IsMissing(const char* text) { return text == nullptr || *text == 0; }
}  // namespace

CRyXlate* CRyXlate::GetLanguage(const char* application, const char* language,
                                const char* country) {
  if (IsMissing(application)) return nullptr;
  // The locale is put together only for a name that has bundles.
  if (bnd::BundleLocales<CRyXlate>* locales = FindBundleLocales(application)) {
    if (CRyXlate* bundle = GetBundleTranslator(
            *locales, ryx::BundleLocaleOf(language, country))) {
      return bundle;
    }
  }
  return CRyXlate_GetLanguage(
      application,
      IsMissing(language) ? ryx::kDefaultRequestLanguage : language, country);
}

CRyXlate* CRyXlate::GetBundle(const char* application, const char* locale) {
  if (IsMissing(application)) return nullptr;
  // A null locale is outside the contract; it is read as the empty locale.
  if (locale == nullptr) locale = "";
  if (CRyXlate* bundle = getPropetiesXlate(application, locale)) return bundle;
  const ryx::DictionaryRequest request = ryx::DictionaryRequestOf(locale);
  return CRyXlate_GetLanguage(
      application, request.language.c_str(),
      request.country.empty() ? nullptr : request.country.c_str());
}

bool CRyXlate::SetResourceDirectory(const char* directory) {
  // A null directory is outside the contract; it is refused.
  if (directory == nullptr) return false;
  // One rescan at a time, and g_XlateRoot always names the directory of the
  // catalogue published last.
  CpaLockGuard rescan(RescanLock());
  if (!initializeLocales(directory)) return false;
  // The dictionary side reads g_XlateRoot under its table lock at its first
  // lookup; writing it under the same lock keeps the two apart.
  CpaLockGuard table(CRealRyXlate::c_TableLock);
  g_XlateRoot = directory;
  return true;
}

void CRyXlate::FreeCache() { CRealRyXlate::ReleaseCache(); }
