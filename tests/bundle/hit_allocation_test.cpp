// A hit of PropertiesXlate::Translate allocates nothing. This executable
// replaces the global allocation functions with counting ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "bundle/bundle_catalogue.h"
#include "bundle/properties_reader.h"
#include "bundle/properties_xlate.h"
#include "common/resource_root.h"
#include "support/temp_tree.h"

namespace {
bool g_counting = false;
long g_allocations = 0;

void* Allocate(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Counts the allocations made while `body` runs.
template <typename Body>
long AllocationsDuring(Body body) {
  g_allocations = 0;
  g_counting = true;
  body();
  g_counting = false;
  return g_allocations;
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
  catalogue.insertFile(tree.Path("resources"), "App_fr.properties", "App", "fr");
  bnd::BundleFile<CRyXlate>* file =
      catalogue.findLocales("App")->findBundle("fr", false)->getBundleFile();
  auto* t = new PropertiesXlate(file);
  readConfigFile(file->getPath().c_str(), t->table());
  file->setTranslator(t);  // the catalogue gives it back
  CRyXlate* asInterface = t;
  char buffer[32];

  const char* text = nullptr;
  bool found = false;
  EXPECT_EQ(AllocationsDuring([&] {
              text = asInterface->Translate("key500");
              found = asInterface->Translate(buffer, sizeof buffer, "KEY999", nullptr);
            }),
            0);
  EXPECT_STREQ(text, "Text 500");
  EXPECT_TRUE(found);
  EXPECT_STREQ(buffer, "Text 999");

  // The counter does see the allocations of a first miss (interning the key,
  // remembering it, opening the log).
  EXPECT_GT(AllocationsDuring([&] { asInterface->Translate("Unknown"); }), 0);
  // A repeated miss is not logged again and allocates nothing either.
  EXPECT_EQ(AllocationsDuring([&] { asInterface->Translate("UNKNOWN"); }), 0);
}

}  // namespace
