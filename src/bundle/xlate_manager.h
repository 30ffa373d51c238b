// SPDX-License-Identifier: Apache-2.0
// XlateManager: one bundle catalogue, filled by one scan of the resource
// directory, and the pointer to the current one.
#ifndef RYXLATE_BUNDLE_XLATE_MANAGER_H_
#define RYXLATE_BUNDLE_XLATE_MANAGER_H_

#include <memory>
#include <string>

#include "RyXlate.h"
#include "bundle/bundle_manager.h"

class XlateManager final : public bnd::BundleManager<CRyXlate> {
 public:
  // An empty catalogue for `directory` (kept exactly as given).
  explicit XlateManager(const std::string& directory)
      : bnd::BundleManager<CRyXlate>(directory) {}

  // Registers a file whose name ends in ".properties" (ASCII case ignored):
  // the bundle name is the name up to its first "_", the locale what follows
  // up to the suffix. Directories and other names are skipped. Always true.
  bool process(const char* name, bool isDirectory) override;

 private:
  // The entries of the bundle registered last: a bundle's files mostly
  // follow one another in a scan, so most files need no search of the
  // catalogue's names.
  bnd::BundleLocales<CRyXlate>* m_Last = nullptr;
};

// The current catalogue; null until the first scan has completed. Published
// with one release store after the catalogue is complete, read once per
// lookup with an acquire load (CurrentXlateManager). Never freed.
extern RYXLATE_API XlateManager* s_manager;

// The catalogue published last, or null. Thread-safe.
inline XlateManager* CurrentXlateManager() {
  return __atomic_load_n(&s_manager, __ATOMIC_ACQUIRE);
}

// Makes `manager` (complete, may be null) the current catalogue; a lookup
// that finds it sees everything written to it before. The catalogue is not
// owned by s_manager: the caller keeps it alive while it is current and
// after, as long as a translator from it may be in use. Thread-safe.
inline void PublishXlateManager(XlateManager* manager) {
  __atomic_store_n(&s_manager, manager, __ATOMIC_RELEASE);
}

// As PublishXlateManager, and returns the catalogue it replaced (or null),
// in one step. For callers that put the previous catalogue back afterwards.
inline XlateManager* ExchangeXlateManager(XlateManager* manager) {
  return __atomic_exchange_n(&s_manager, manager, __ATOMIC_ACQ_REL);
}

// Scans `directory` into a new catalogue and completes it: each bundle name
// without a default file but with an "en" entry gets that file as its
// default. Nothing is published.
std::unique_ptr<XlateManager> BuildXlateManager(const char* directory);

#endif  // RYXLATE_BUNDLE_XLATE_MANAGER_H_
