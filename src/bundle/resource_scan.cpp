// SPDX-License-Identifier: Apache-2.0
#include "bundle/resource_scan.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "bundle/xlate_manager.h"
#include "common/resource_root.h"
#include "rules/bundle_names.h"
#include "rules/bundle_registration.h"
#include "rules/root_candidates.h"
#include "ryi18n.h"

// Constant-initialised, so it is null before any initialiser runs.
XlateManager* s_manager = nullptr;

namespace {

// Makes an "en" entry the default of every bundle name that has none.
void AddDefaultsFromEnglish(bnd::Bundles<CRyXlate>& bundles) {
  for (const auto& item : bundles) {
    bnd::BundleLocales<CRyXlate>* locales = item.second;
    bnd::BundleBase<CRyXlate>* english = nullptr;
    const auto isTaken = [locales, &english](std::string_view locale) {
      bnd::BundleBase<CRyXlate>* entry = bnd::FindEntry(*locales, locale);
      if (locale == ryx::kDefaultSourceLocale) english = entry;
      return entry != nullptr;
    };
    if (!ryx::TakesEnglishDefault(isTaken) || english == nullptr) continue;
    bnd::BundleFile<CRyXlate>* file = english->getBundleFile();
    bnd::AddEntry<CRyXlate>(
        *locales, std::make_unique<bnd::BundleRef<CRyXlate>>(file->getName(),
                                                             "", file, true));
  }
}

}  // namespace

bool XlateManager::process(const char* name, bool isDirectory) {
  if (isDirectory || name == nullptr) return true;
  const std::string_view fileName(name);
  const auto file = ryx::SplitBundleFileName(fileName);
  if (!file) return true;
  if (m_Last == nullptr ||
      std::string_view(m_Last->getName()) != file->bundle) {
    m_Last = bnd::FindOrAddLocales(getBundles(), file->bundle);
  }
  bnd::InsertFile(*m_Last, getDirectory(), fileName, file->locale);
  return true;
}

std::unique_ptr<XlateManager> BuildXlateManager(const char* directory) {
  auto manager = std::make_unique<XlateManager>(directory);
  RyTraverseDirectory(directory, manager.get());
  AddDefaultsFromEnglish(manager->getBundles());
  return manager;
}

CpaLock& RescanLock() {
  // Made at its first use, the load-time scan, before any caller can enter.
  static CpaLock lock;
  return lock;
}

bool initializeLocales(const char* directory) {
  CpaLockGuard guard(RescanLock());
  // The catalogue replaced by the last scan; once set, no more scans.
  static XlateManager* oldManager = nullptr;
  if (oldManager != nullptr) return false;
  XlateManager* manager = BuildXlateManager(directory).release();
  oldManager = CurrentXlateManager();
  PublishXlateManager(manager);
  return true;
}

bool ScanResourcesAtLoad() {
  if (!GetXlateRoot(ryx::kResourceDirectoryName, g_XlateRoot, g_root))
    return false;
  return initializeLocales(g_XlateRoot.c_str());
}
