// SPDX-License-Identifier: Apache-2.0
// The scan of a resource directory and the bundle lookup, in process, on
// catalogues scanned from real temporary directories.
#include "bundle/bundle_lookup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RyXlateRef.h"
#include "bundle/resource_scan.h"
#include "bundle/xlate_manager.h"
#include "catalogue_fixture.h"
#include "support/temp_tree.h"

namespace {

using ryx::test::PublishedCatalogue;

// Counts the occurrences of `what` in `text`.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // Restarting one character after the last match, not after its end, counts overlapping matches
  // too: "aa" is found twice in "aaa". The messages counted below cannot overlap themselves, so
  // there it makes no difference.
  for (auto at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1))
    ++n;
  return n;
}

// One directory entry as the scan sees it and what must become of it. When accepted is false,
// bundle and locale carry no expectation and are left empty.
struct NameCase {
  const char* file;
  bool directory;
  bool accepted;
  const char* bundle;
  const char* locale;
};

class ScanNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ScanNameTest, SplitsBundleNameAndLocale) {
  const NameCase& c = GetParam();
  XlateManager manager("/res");
  // The result is true for ignored names as well, so it says nothing about acceptance; that shows
  // only in the catalogue.
  EXPECT_TRUE(manager.process(c.file, c.directory));
  bnd::BundleLocales<CRyXlate>* locales =
      bnd::FindLocales(manager.getBundles(), c.bundle);
  // The whole catalogue must be empty, not just the bundle looked up: a rejected name filed under
  // some other bundle would otherwise go unnoticed.
  if (!c.accepted) {
    EXPECT_EQ(manager.getBundles().begin(), manager.getBundles().end());
    return;
  }
  ASSERT_NE(locales, nullptr);
  // With false there is no fallback to a parent or default, so the file must be registered under
  // exactly the expected locale.
  bnd::BundleBase<CRyXlate>* entry = locales->findBundle(c.locale, false);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isFile());
  // The path keeps the file name as spelt on disk, including the case of its extension, since it
  // is used later to open the file.
  EXPECT_EQ(entry->getBundleFile()->getPath(), std::string("/res/") + c.file);
}

// The name is cut at its first underscore, so "my_app_de" gives bundle "my" and locale "app_de".
// Either part may be empty: "App_" has the empty locale, "_fr" the empty bundle name. The
// extension matches in any case but must end the name and include its dot, and a directory is
// skipped even when its name fits.
INSTANTIATE_TEST_SUITE_P(
    Names, ScanNameTest,
    testing::Values(
        NameCase{"App.properties", false, true, "App", ""},
        NameCase{"App_fr.properties", false, true, "App", "fr"},
        NameCase{"App_fr_CA.properties", false, true, "App", "fr_CA"},
        NameCase{"App_.properties", false, true, "App", ""},
        NameCase{"my_app_de.properties", false, true, "my", "app_de"},
        NameCase{"App_fr.PROPERTIES", false, true, "App", "fr"},
        NameCase{"_fr.properties", false, true, "", "fr"},
        NameCase{".properties", false, true, "", ""},
        NameCase{"App_fr.properties.bak", false, false, "", ""},
        NameCase{"App.txt", false, false, "", ""},
        NameCase{"properties", false, false, "", ""},
        NameCase{"App_fr.properties", true, false, "", ""}));

// A null name is passed over like an unsuitable one: the call still returns true and nothing is
// registered.
TEST(ScanTest, SkipsDirectoriesAndNullNames) {
  XlateManager manager("/res");
  EXPECT_TRUE(manager.process(nullptr, false));
  EXPECT_EQ(manager.getBundles().begin(), manager.getBundles().end());
}

// What the entry of `locale` in bundle `name` is: "-" for none, else
// "file" or "ref", "default" when it counts as one, and its file's name.
std::string Describe(XlateManager& manager, const char* name,
                     const std::string& locale) {
  bnd::BundleLocales<CRyXlate>* locales =
      bnd::FindLocales(manager.getBundles(), name);
  // Probing without fallback keeps the check free of side effects. A lookup with fallback would
  // add reference entries, and the rows checked later would then see those.
  bnd::BundleBase<CRyXlate>* entry =
      locales == nullptr ? nullptr : locales->findBundle(locale, false);
  if (entry == nullptr) return "-";
  // For a reference this is the path of the file it points to, so the text shows where a request
  // for that locale ends up.
  const std::string& path = entry->getBundleFile()->getPath();
  return std::string(entry->isFile() ? "file" : "ref") +
         (entry->isDefault() ? " default " : " ") +
         path.substr(path.rfind('/') + 1);
}

// A directory whose bundles' files do not all follow one another in byte
// order (bundle names that are prefixes of others: "Split.PROPERTIES",
// "Split2*", then "Split_en"), with the default file spelt both ways, two
// English spellings and a locale that sorts before ".": every file lands in
// its own bundle, and a bundle without a default takes its first English
// file as one.
TEST(ScanTest, InterleavedBundlesAndTheirEnglishDefaults) {
  ryx::test::TempTree tree;
  // In byte order "." (46) comes before "2" (50) and "_" (95), which gives Split.PROPERTIES,
  // Split2.properties, Split2_en.properties, Split_en.properties. The files of Split are thus
  // separated by those of Split2, and grouping only neighbouring names would break the bundle in
  // two.
  for (const char* file :
       {"Alone_en.properties", "Both.properties", "Both_en.properties",
        "Under_.properties", "Under_EN.properties", "Twice_EN.properties",
        "Twice_en.properties", "Split_en.properties", "Split2.properties",
        "Split2_en.properties", "Split.PROPERTIES", "Dash_-x.properties",
        "Dash_en.properties", "Region_en_US.properties", "_en.properties",
        "Ab_en.properties", "Ab-c_en.properties", "Ab-c.properties"}) {
    tree.WriteFile(std::string("resources/") + file, "k=v\n");
  }
  const std::unique_ptr<XlateManager> manager =
      BuildXlateManager(tree.Path("resources").c_str());

  struct Entry {
    const char* bundle;
    const char* locale;
    const char* entry;  // as Describe gives it
  };
  // Twice_EN sorts before Twice_en ("E" is 69, "e" is 101), so it takes the locale, which ignores
  // case, and becomes the default as well. Region has no default because en_US does not count as
  // plain English; its "en-US" entry is the hyphen alias of the en_US file.
  for (const Entry& c : {
           Entry{"Alone", "", "ref default Alone_en.properties"},
           Entry{"Both", "", "file default Both.properties"},
           Entry{"Both", "EN", "file Both_en.properties"},
           Entry{"Under", "", "file default Under_.properties"},
           Entry{"Twice", "", "ref default Twice_EN.properties"},
           Entry{"Twice", "en", "file Twice_EN.properties"},
           Entry{"Split", "", "file default Split.PROPERTIES"},
           Entry{"Split", "en", "file Split_en.properties"},
           Entry{"Split2", "", "file default Split2.properties"},
           Entry{"Split2", "en", "file Split2_en.properties"},
           Entry{"Dash", "", "ref default Dash_en.properties"},
           Entry{"Dash", "-x", "file Dash_-x.properties"},
           Entry{"Region", "", "-"},
           Entry{"Region", "en-US", "ref Region_en_US.properties"},
           Entry{"", "", "ref default _en.properties"},
           Entry{"Ab", "", "ref default Ab_en.properties"},
           Entry{"Ab-c", "", "file default Ab-c.properties"},
           Entry{"Ab-c", "en", "file Ab-c_en.properties"},
       }) {
    EXPECT_EQ(Describe(*manager, c.bundle, c.locale), c.entry)
        << c.bundle << " / " << c.locale;
  }
}

TEST(LookupTest, NoCatalogueServesNothing) {
  PublishedCatalogue catalogue;  // not published
  // Sets the published catalogue to null explicitly, so the result does not depend on what an
  // earlier test left behind.
  PublishXlateManager(nullptr);
  EXPECT_EQ(getPropetiesXlate("App", "fr"), nullptr);
}

TEST(LookupTest, UnknownApplicationOrLocaleGivesNull) {
  PublishedCatalogue catalogue;
  catalogue.AddFile("App_fr.properties", "Greeting=Bonjour\n");
  catalogue.Publish();
  EXPECT_EQ(getPropetiesXlate("Other", "fr"), nullptr);
  EXPECT_EQ(getPropetiesXlate("app", "fr"), nullptr);  // case-sensitive names
  // The bundle has neither a default nor an English file to stand in for one, so "de" and the
  // empty locale have nothing to fall back to.
  EXPECT_EQ(getPropetiesXlate("App", "de"), nullptr);
  EXPECT_EQ(getPropetiesXlate("App", ""), nullptr);
  EXPECT_EQ(getPropetiesXlate(nullptr, "fr"), nullptr);
  EXPECT_EQ(getPropetiesXlate("App", nullptr), nullptr);
}

TEST(LookupTest, LocalesOfOneFileShareItsTranslator) {
  PublishedCatalogue catalogue;
  catalogue.AddFile("App_fr.PROPERTIES", "Greeting=Bonjour\n");
  catalogue.Publish();
  const auto fr =
      ryx::Ref<PropertiesXlate>::Adopt(getPropetiesXlate("App", "fr"));
  const auto frCA =
      ryx::Ref<PropertiesXlate>::Adopt(getPropetiesXlate("App", "fr-CA"));
  const auto frBE =
      ryx::Ref<PropertiesXlate>::Adopt(getPropetiesXlate("App", "fr_BE"));
  ASSERT_NE(fr.get(), nullptr);
  // Comparing pointers, not texts, proves the sharing: two translators read separately from the
  // same file would give equal texts. Both separators are covered, as "fr-CA" and "fr_BE" are each
  // cut back to "fr".
  EXPECT_EQ(frCA.get(), fr.get());
  EXPECT_EQ(frBE.get(), fr.get());
  EXPECT_STREQ(frCA->Translate("greeting"), "Bonjour");
  // The translator describes the file, not the request.
  EXPECT_STREQ(frCA->getISO(), "fr");
  // Empty although "fr-CA" was requested, because the file's own locale is "fr" and has no
  // country.
  EXPECT_STREQ(frCA->getCountry(), "");
  EXPECT_STREQ(frCA->getApplication(), "App");
}

TEST(LookupTest, EnglishServesAsTheMissingDefault) {
  PublishedCatalogue catalogue;
  catalogue.AddFile("App_en.properties", "Greeting=Hello\n");
  catalogue.AddFile("Both.properties", "Greeting=Default\n");
  catalogue.AddFile("Both_en.properties", "Greeting=English\n");
  XlateManager& manager = catalogue.Publish();
  // Probed before the first translation lookup and without fallback, so the default entry must
  // already exist once the catalogue is published.
  bnd::BundleBase<CRyXlate>* fallback =
      bnd::FindLocales(manager.getBundles(), "App")->findBundle("", false);
  ASSERT_NE(fallback, nullptr);
  EXPECT_FALSE(fallback->isFile());
  EXPECT_TRUE(fallback->isDefault());

  const auto en =
      ryx::Ref<PropertiesXlate>::Adopt(getPropetiesXlate("App", "en"));
  ASSERT_NE(en.get(), nullptr);
  // These reach the English file by different ways: "de" and "" through the default entry, "en-US"
  // by being cut to "en", and "EN" directly, as case is ignored.
  for (const char* locale : {"de", "", "en-US", "EN"}) {
    const auto other =
        ryx::Ref<PropertiesXlate>::Adopt(getPropetiesXlate("App", locale));
    EXPECT_EQ(other.get(), en.get()) << locale;
  }
  // With a real default present English gets no special role: "de" goes to Both.properties, while
  // "en-GB" still finds its parent "en" first.
  const auto de =
      ryx::Ref<PropertiesXlate>::Adopt(getPropetiesXlate("Both", "de"));
  const auto enGB =
      ryx::Ref<PropertiesXlate>::Adopt(getPropetiesXlate("Both", "en-GB"));
  ASSERT_NE(de.get(), nullptr);
  ASSERT_NE(enGB.get(), nullptr);
  EXPECT_STREQ(de->Translate("Greeting"), "Default");
  EXPECT_STREQ(de->getISO(), "");
  EXPECT_STREQ(enGB->Translate("Greeting"), "English");
  EXPECT_STREQ(enGB->getISO(), "en");
}

TEST(LookupTest, EachFileIsReadOncePerCatalogue) {
  PublishedCatalogue catalogue;
  // The line without "=" makes every read of the file visible on stderr.
  const std::string path =
      catalogue.AddFile("App_fr.properties", "marker\nk=v\n");
  catalogue.Publish();
  testing::internal::CaptureStderr();
  // In turn a direct hit, a fallback that adds a reference, another spelling of the direct hit,
  // and the reference remembered from the second round.
  for (const char* locale : {"fr", "fr-CA", "FR", "fr-CA"}) {
    const auto t =
        ryx::Ref<PropertiesXlate>::Adopt(getPropetiesXlate("App", locale));
    EXPECT_STREQ(t->Translate("k"), "v");
  }
  // Compares the whole output, so a second read, which would repeat the message, fails the test.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            path + ":1 does not contain '='. Skipped\n");
}

TEST(LookupTest, FileDeletedAfterTheScanGivesAnEmptyTable) {
  PublishedCatalogue catalogue;
  const std::string path = catalogue.AddFile("App_fr.properties", "k=v\n");
  catalogue.Publish();
  // The scan has recorded the name but not read the content, so removing the file here makes the
  // first lookup fail to open it.
  ASSERT_EQ(unlink(path.c_str()), 0);
  testing::internal::CaptureStderr();
  const auto first =
      ryx::Ref<PropertiesXlate>::Adopt(getPropetiesXlate("App", "fr"));
  const auto second =
      ryx::Ref<PropertiesXlate>::Adopt(getPropetiesXlate("App", "fr"));
  // Two lookups but one message: the failed read is not repeated.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "cannot open file: " + path + "\n");
  ASSERT_NE(first.get(), nullptr);
  EXPECT_EQ(second.get(), first.get());  // stored, not read again
  // An unknown key gives null, and the log line checked next names the file and the key as
  // requested.
  EXPECT_EQ(first->Translate("k"), nullptr);
  EXPECT_EQ(catalogue.Log(), path + " key not found: k\n");
}

TEST(LookupTest, ConcurrentFirstLookupsReadTheFileOnce) {
  PublishedCatalogue catalogue;
  std::string content = "marker\n";
  // Many lines make the read last longer, so that the other threads are more likely to arrive
  // while it is still going on.
  for (int i = 0; i < 20000; ++i)
    content += "key" + std::to_string(i) + "=value\n";
  const std::string path = catalogue.AddFile("App_fr.properties", content);
  catalogue.Publish();

  constexpr int kThreads = 16;
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  // Sized in advance so that each thread assigns its own element; growing the vector from the
  // threads would need a lock.
  std::vector<ryx::Ref<PropertiesXlate>> got(kThreads);
  std::vector<std::thread> threads;
  testing::internal::CaptureStderr();
  for (int i = 0; i < kThreads; ++i) {
    // The index is captured by value because the loop goes on changing it. The rest is captured by
    // reference and outlives the threads, which are joined below.
    threads.emplace_back([&, i] {
      ++ready;
      while (!go.load()) std::this_thread::yield();
      // Even threads ask for the file's own locale and odd ones for a fallback, so adding the
      // "fr-CA" reference is raced as well as the read.
      got[i] = ryx::Ref<PropertiesXlate>::Adopt(
          getPropetiesXlate("App", i % 2 ? "fr-CA" : "fr"));
    });
  }
  while (ready.load() < kThreads) std::this_thread::yield();
  // Opened once all 16 threads have reported ready; otherwise the first ones could finish the read
  // before the last had started.
  go = true;
  // Joining comes before the capture ends and the results are read, so no thread is still writing
  // to either.
  for (auto& thread : threads) thread.join();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(err, path + ":1 does not contain '='. Skipped\n"), 1) << err;
  ASSERT_NE(got[0], nullptr);
  for (const auto& t : got) {
    EXPECT_EQ(t.get(), got[0].get());
    // The key of the last line, in another case: a table handed out before it was completely
    // filled would not have it yet.
    EXPECT_STREQ(t->Translate("KEY19999"), "value");
  }
}

}  // namespace
