// SPDX-License-Identifier: Apache-2.0
// bnd::BundleManager: a catalogue being filled by a scan of one directory.
#ifndef RYXLATE_BUNDLE_BUNDLE_MANAGER_H_
#define RYXLATE_BUNDLE_BUNDLE_MANAGER_H_

#include <string>

#include "bundle/bundle_catalogue.h"
#include "ryi18n.h"

namespace bnd {

// Receives the entries of the scanned directory through process() (from
// RyTraverseDirectory) and holds the directory and the catalogue it fills.
template <class T>
class BundleManager : public CRyTraverseCallback {
 public:
  const std::string& getDirectory() const { return m_Directory; }
  Bundles<T>& getBundles() { return m_Bundles; }
  const Bundles<T>& getBundles() const { return m_Bundles; }

 protected:
  explicit BundleManager(const std::string& directory)
      : m_Directory(directory) {}
  ~BundleManager() = default;

 private:
  std::string m_Directory;
  Bundles<T> m_Bundles;
};

}  // namespace bnd

#endif  // RYXLATE_BUNDLE_BUNDLE_MANAGER_H_
