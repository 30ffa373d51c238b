// SPDX-License-Identifier: Apache-2.0
// A hit of PropertiesXlate::Translate allocates nothing. The allocation hook
// (support/allocation_hook.h) counts the allocations.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "bundle/bundle_catalogue.h"
#include "bundle/properties_reader.h"
#include "bundle/properties_xlate.h"
#include "common/resource_root.h"
#include "support/allocation_hook.h"
#include "support/temp_tree.h"

namespace {

// Counts the allocations of every thread made while `body` runs.
template <typename Body>
std::size_t AllocationsDuring(Body body) {
  return ryx::test::AllocationsDuring(ryx::test::AllocationScope::kEveryThread,
                                      body);
}

TEST(HitAllocationTest, HitAllocatesNothingFirstMissDoes) {
  ryx::test::TempTree tree;
  g_root = tree.Root();
  std::string content;
  for (int i = 0; i < 1000; ++i) {
    content += "Key" + std::to_string(i) + "=Text " + std::to_string(i) + "\n";
  }
  tree.WriteFile("resources/App_fr.properties", content);
  bnd::Bundles<CRyXlate> catalogue;
  catalogue.insertFile(tree.Path("resources"), "App_fr.properties", "App",
                       "fr");
  bnd::BundleFile<CRyXlate>* file = bnd::FindLocales(catalogue, "App")
                                        ->findBundle("fr", false)
                                        ->getBundleFile();
  auto* t = new PropertiesXlate(file);
  readConfigFile(file->getPath().c_str(), t->table());
  {
    CpaLockGuard guard(file->getLock());
    file->setTranslator(t);  // the catalogue gives it back
  }
  CRyXlate* asInterface = t;
  char buffer[32];

  const char* text = nullptr;
  bool found = false;
  EXPECT_EQ(AllocationsDuring([&] {
              text = asInterface->Translate("key500");
              found = asInterface->Translate(buffer, sizeof buffer, "KEY999",
                                             nullptr);
            }),
            0u);
  EXPECT_STREQ(text, "Text 500");
  EXPECT_TRUE(found);
  EXPECT_STREQ(buffer, "Text 999");

  // The counter does see the allocations of a first miss (interning the key,
  // remembering it, opening the log).
  EXPECT_GT(AllocationsDuring([&] { asInterface->Translate("Unknown"); }), 0u);
  // A repeated miss is not logged again and allocates nothing either.
  EXPECT_EQ(AllocationsDuring([&] { asInterface->Translate("UNKNOWN"); }), 0u);
}

}  // namespace
