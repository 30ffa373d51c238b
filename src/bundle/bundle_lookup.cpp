// SPDX-License-Identifier: Apache-2.0
#include "bundle/bundle_lookup.h"

#include <memory>

#include "bundle/properties_reader.h"
#include "bundle/xlate_manager.h"
#include "common/cpa_lock.h"

bnd::BundleLocales<CRyXlate>* FindBundleLocales(const char* application) {
  XlateManager* manager = CurrentXlateManager();
  if (manager == nullptr) return nullptr;
  return bnd::FindLocales(manager->getBundles(), application);
}

PropertiesXlate* GetBundleTranslator(bnd::BundleLocales<CRyXlate>& locales,
                                     const std::string& locale) {
  bnd::BundleBase<CRyXlate>* entry = nullptr;
  {
    CpaLockGuard guard(locales.getLock());
    entry = locales.findBundle(locale, true);
  }
  if (entry == nullptr) return nullptr;

  bnd::BundleFile<CRyXlate>* file = entry->getBundleFile();
  CpaLockGuard guard(file->getLock());
  // Only PropertiesXlate objects are ever stored in a bundle file.
  auto* translator = static_cast<PropertiesXlate*>(file->getTranslator());
  if (translator == nullptr) {
    auto created = std::make_unique<PropertiesXlate>(file);
    // An unreadable file leaves the table empty; the file is not read again.
    readConfigFile(file->getPath().c_str(), created->table());
    translator = created.release();
    file->setTranslator(translator);
  }
  translator->AddRef();
  return translator;
}

PropertiesXlate* getPropetiesXlate(const char* application,
                                   const char* locale) {
  // Null arguments are outside the contract; no bundle serves them.
  if (application == nullptr || locale == nullptr) return nullptr;
  bnd::BundleLocales<CRyXlate>* locales = FindBundleLocales(application);
  if (locales == nullptr) return nullptr;
  return GetBundleTranslator(*locales, locale);
}
