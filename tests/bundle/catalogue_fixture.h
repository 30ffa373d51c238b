// SPDX-License-Identifier: Apache-2.0
// Test support: a catalogue scanned from a real temporary resource directory
// and made current for the lookups of one test, without the once-only rescan
// of CRyXlate::SetResourceDirectory.
#ifndef RYXLATE_TESTS_BUNDLE_CATALOGUE_FIXTURE_H_
#define RYXLATE_TESTS_BUNDLE_CATALOGUE_FIXTURE_H_

#include <memory>
#include <string>

#include "bundle/xlate_manager.h"
#include "common/resource_root.h"
#include "support/temp_tree.h"

namespace ryx::test {

// Bundle files go to Resources(); Publish() scans that directory and makes
// the catalogue current until the object goes (the previous one is put back).
// The log of missed keys goes below the tree. Give back every translator from
// the catalogue before the object goes: it deletes the catalogue.
class PublishedCatalogue {
 public:
  PublishedCatalogue() : m_Previous(CurrentXlateManager()) {
    g_root = m_Tree.Root();
    m_Tree.MakeDir("resources");
  }
  ~PublishedCatalogue() { PublishXlateManager(m_Previous); }

  TempTree& Tree() { return m_Tree; }
  std::string Resources() const { return m_Tree.Path("resources"); }
  std::string AddFile(const std::string& name, const std::string& content) {
    return m_Tree.WriteFile("resources/" + name, content);
  }
  std::string Log() const { return ReadFile(m_Tree.Path("log/translate.log")); }

  XlateManager& Publish() {
    m_Manager = BuildXlateManager(Resources().c_str());
    PublishXlateManager(m_Manager.get());
    return *m_Manager;
  }

 private:
  TempTree m_Tree;
  XlateManager* m_Previous;
  std::unique_ptr<XlateManager> m_Manager;
};

}  // namespace ryx::test

#endif  // RYXLATE_TESTS_BUNDLE_CATALOGUE_FIXTURE_H_
