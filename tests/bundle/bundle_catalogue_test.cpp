// SPDX-License-Identifier: Apache-2.0
// The catalogue of bundle files: registration, aliases and locale fallback
// with remembered references.
#include "bundle/bundle_catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "bundle/properties_xlate.h"

namespace {

using Catalogue = bnd::Bundles<CRyXlate>;
using Entry = bnd::BundleBase<CRyXlate>;
using File = bnd::BundleFile<CRyXlate>;

// A catalogue whose files all lie in "/res".
class CatalogueTest : public testing::Test {
 protected:
  void Add(const std::string& name, const std::string& locale) {
    const std::string file =
        name + (locale.empty() ? "" : "_" + locale) + ".properties";
    m_Catalogue.insertFile("/res", file, name, locale);
  }
  bnd::BundleLocales<CRyXlate>& App() {
    bnd::BundleLocales<CRyXlate>* locales =
        bnd::FindLocales(m_Catalogue, "App");
    EXPECT_NE(locales, nullptr);
    return *locales;
  }
  Entry* Find(const std::string& locale) {
    return App().findBundle(locale, true);
  }
  Entry* Probe(const std::string& locale) {
    return App().findBundle(locale, false);
  }
  File* FileOf(const std::string& locale) {
    Entry* entry = Probe(locale);
    EXPECT_NE(entry, nullptr) << locale;
    EXPECT_TRUE(entry != nullptr && entry->isFile()) << locale;
    return entry ? entry->getBundleFile() : nullptr;
  }
  // Checks a reference entry: its locale, target and default flag.
  static void ExpectRef(Entry* entry, const std::string& locale, File* target,
                        bool isDefault) {
    ASSERT_NE(entry, nullptr) << locale;
    EXPECT_FALSE(entry->isFile()) << locale;
    EXPECT_EQ(entry->getLocale(), locale);
    EXPECT_EQ(entry->getName(), "App");
    EXPECT_EQ(entry->getBundleFile(), target) << locale;
    EXPECT_EQ(entry->isDefault(), isDefault) << locale;
  }

  Catalogue m_Catalogue;
};

TEST_F(CatalogueTest, FallbackToParentAndDefaultIsRemembered) {
  Add("App", "");
  Add("App", "fr");
  File* fallback = FileOf("");
  File* fr = FileOf("fr");
  EXPECT_TRUE(fallback->isDefault());
  EXPECT_FALSE(fr->isDefault());
  EXPECT_EQ(fr->getPath(), "/res/App_fr.properties");

  EXPECT_EQ(Find("fr"), fr);
  Entry* frCA = Find("fr-CA");
  ExpectRef(frCA, "fr-CA", fr, false);
  EXPECT_EQ(Probe("fr-CA"), frCA);  // now a direct entry
  EXPECT_EQ(Find("fr-CA"), frCA);
  EXPECT_EQ(Find("FR-ca"), frCA);  // same entry, ignoring case

  Entry* de = Find("de");
  ExpectRef(de, "de", fallback, true);
  ExpectRef(Find("de-AT"), "de-AT", fallback, true);  // through a reference
  EXPECT_EQ(Find(""), fallback);
}

TEST_F(CatalogueTest, NoDefaultMeansNoFallbackBeyondTheLanguage) {
  Add("App", "fr");
  EXPECT_EQ(Find("de"), nullptr);
  EXPECT_EQ(Probe("de"), nullptr);  // a failed chain adds nothing
  EXPECT_EQ(Find(""), nullptr);
  ExpectRef(Find("fr-CA"), "fr-CA", FileOf("fr"), false);
}

TEST_F(CatalogueTest, ChainRemembersEveryDerivedLocale) {
  Add("App", "zh");
  File* zh = FileOf("zh");
  ExpectRef(Find("zh_Hant-TW"), "zh_Hant-TW", zh, false);
  // Mixed separators: "-" is cut first, then "_".
  ExpectRef(Probe("zh_Hant"), "zh_Hant", zh, false);
  ExpectRef(Find("zh-Hant-TW-x"), "zh-Hant-TW-x", zh, false);
  ExpectRef(Probe("zh-Hant-TW"), "zh-Hant-TW", zh, false);
  ExpectRef(Probe("zh-Hant"), "zh-Hant", zh, false);
  // Only a locale without "-" is cut at "_".
  ExpectRef(Find("zh_a_b"), "zh_a_b", zh, false);
  ExpectRef(Probe("zh_a"), "zh_a", zh, false);
}

TEST_F(CatalogueTest, UnderscoreLocaleGetsAHyphenAlias) {
  Add("App", "fr_CA");
  Add("App", "zh_Hant_TW");
  File* frCA = FileOf("fr_CA");
  ExpectRef(Probe("fr-CA"), "fr-CA", frCA, false);
  ExpectRef(Probe("zh-Hant-TW"), "zh-Hant-TW", FileOf("zh_Hant_TW"), false);
  // A reference derived from the alias points at the file, not the alias.
  ExpectRef(Find("fr-CA-x"), "fr-CA-x", frCA, false);
}

TEST_F(CatalogueTest, NoAliasUnlessTheThirdCharacterIsAnUnderscore) {
  Add("App", "");
  Add("App", "fra_CA");
  EXPECT_EQ(Probe("fra-CA"), nullptr);
  // fra-CA falls back to fra and then to the default, never to fra_CA.
  ExpectRef(Find("fra-CA"), "fra-CA", FileOf(""), true);
  ExpectRef(Probe("fra"), "fra", FileOf(""), true);
}

TEST_F(CatalogueTest, FirstEntryForALocaleWins) {
  m_Catalogue.insertFile("/res", "App_fr.properties", "App", "fr");
  m_Catalogue.insertFile("/res", "App_FR.properties", "App", "FR");
  EXPECT_EQ(FileOf("FR")->getPath(), "/res/App_fr.properties");

  // A file for fr-CA after the alias made from fr_CA is dropped.
  m_Catalogue.insertFile("/res", "App_fr_CA.properties", "App", "fr_CA");
  m_Catalogue.insertFile("/res", "App_fr-CA.properties", "App", "fr-CA");
  EXPECT_FALSE(Probe("fr-CA")->isFile());
  EXPECT_EQ(Probe("fr-CA")->getBundleFile()->getPath(),
            "/res/App_fr_CA.properties");
}

TEST_F(CatalogueTest, HyphenFileBeforeUnderscoreFileKeepsItsLocale) {
  m_Catalogue.insertFile("/res", "App_fr-CA.properties", "App", "fr-CA");
  m_Catalogue.insertFile("/res", "App_fr_CA.properties", "App", "fr_CA");
  EXPECT_EQ(FileOf("fr-CA")->getPath(), "/res/App_fr-CA.properties");
  EXPECT_EQ(FileOf("fr_CA")->getPath(), "/res/App_fr_CA.properties");
}

TEST_F(CatalogueTest, BundleNamesAreCaseSensitive) {
  Add("App", "fr");
  Add("app", "de");
  EXPECT_EQ(bnd::FindLocales(m_Catalogue, "APP"), nullptr);
  EXPECT_EQ(App().findBundle("de", true), nullptr);
  EXPECT_NE(bnd::FindLocales(m_Catalogue, "app")->findBundle("de", true),
            nullptr);
}

TEST_F(CatalogueTest, PathKeepsTheDirectoryAsGiven) {
  m_Catalogue.insertFile("/res/", "App_fr.properties", "App", "fr");
  EXPECT_EQ(FileOf("fr")->getPath(), "/res//App_fr.properties");
}

TEST_F(CatalogueTest, VeryLongLocaleFailsWithoutExhaustingTheStack) {
  Add("App", "fr");
  // One parent per "-": the lookup walks 300000 parents and finds none.
  const std::string locale = "de" + std::string(300000, '-');
  EXPECT_EQ(Find(locale), nullptr);
  const std::string underscores = "de" + std::string(300000, '_');
  EXPECT_EQ(Find(underscores), nullptr);
  // A long chain that succeeds remembers every parent.
  std::string deep = "fr";
  while (deep.size() + 2 <= bnd::kMaxRememberedLocaleLength) deep += "-x";
  ExpectRef(Find(deep), deep, FileOf("fr"), false);
  ExpectRef(Probe("fr-x-x"), "fr-x-x", FileOf("fr"), false);
}

TEST_F(CatalogueTest, LocaleLongerThanAnyRealOneIsAnsweredButNotRemembered) {
  Add("App", "fr");
  // Remembering each of its 50000 parents would take about 5 GB.
  std::string huge = "fr";
  for (int i = 0; i < 50000; ++i) huge += "-x";
  for (int round = 0; round < 2; ++round) {
    Entry* entry = Find(huge);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getBundleFile(), FileOf("fr"));
    EXPECT_EQ(Probe(huge), nullptr);
    EXPECT_EQ(Probe("fr-x"), nullptr);
  }
}

// A translator that counts the references given back to it.
class CountingXlate : public PropertiesXlate {
 public:
  CountingXlate(bnd::BundleBase<CRyXlate>* bundle, int* released)
      : PropertiesXlate(bundle), m_Released(released) {}
  void Release() override {
    ++*m_Released;
    PropertiesXlate::Release();
  }

 private:
  int* m_Released;
};

TEST(CatalogueTeardownTest,
     DeletingTheCatalogueReleasesEachFileTranslatorOnce) {
  int released = 0;
  {
    Catalogue catalogue;
    catalogue.insertFile("/res", "App_fr_CA.properties", "App", "fr_CA");
    catalogue.insertFile("/res", "App.properties", "App", "");
    catalogue.insertFile("/res", "Other_de.properties", "Other", "de");
    File* file = bnd::FindLocales(catalogue, "App")
                     ->findBundle("fr_CA", false)
                     ->getBundleFile();
    {
      CpaLockGuard guard(file->getLock());
      file->setTranslator(new CountingXlate(file, &released));
    }
    // References to the file (the alias, a fallback) do not release it.
    ASSERT_NE(bnd::FindLocales(catalogue, "App")->findBundle("fr-CA-x", true),
              nullptr);
  }
  EXPECT_EQ(released, 1);
}

}  // namespace
