// SPDX-License-Identifier: Apache-2.0
// The translator of one bundle file: lookups, buffer forms, the attributes
// and the once-per-key log of missing keys.
#include "bundle/properties_xlate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>

#include "RyXlateRef.h"
#include "bundle/bundle_catalogue.h"
#include "bundle/properties_reader.h"
#include "common/resource_root.h"
#include "support/temp_tree.h"

namespace {

using ryx::test::ReadFile;
using ryx::test::TempTree;

// A translator built from one real file in the resource directory of a
// temporary tree; the log goes below the tree.
class TranslatorTest : public testing::Test {
 protected:
  // The log path hangs on this global, so it is set before a translator exists. Each test gets a
  // tree of its own and thus starts without the log lines of another.
  TranslatorTest() { g_root = m_Tree.Root(); }

  // Goes from file to translator in the order the parts need: write the file, register it in the
  // catalogue, look the bundle file up there, wrap it, then fill the table. The reference returned
  // is valid as long as m_Translator holds the object, so a second call in one test would
  // invalidate the first result.
  PropertiesXlate& Build(const std::string& name, const std::string& locale,
                         const std::string& content) {
    // "App" with "fr" gives App_fr.properties; an empty locale gives App.properties without the
    // underscore.
    const std::string fileName =
        name + (locale.empty() ? "" : "_" + locale) + ".properties";
    m_Tree.WriteFile("resources/" + fileName, content);
    m_Catalogue.insertFile(m_Tree.Path("resources"), fileName, name, locale);
    bnd::BundleFile<CRyXlate>* file =
        bnd::FindLocales(m_Catalogue, name.c_str())
            ->findBundle(locale, false)
            ->getBundleFile();
    // Kept in the spelling of the bundle file, since the tests compare it with the start of the
    // log lines.
    m_Path = file->getPath();
    // Adopt takes over the reference that a new object is born with. Adding another one here would
    // keep the object alive after the reset in LastReleaseDestroys.
    m_Translator = ryx::Ref<PropertiesXlate>::Adopt(new PropertiesXlate(file));
    readConfigFile(m_Path.c_str(), m_Translator->table());
    return *m_Translator;
  }
  std::string Log() const { return ReadFile(m_Tree.Path("log/translate.log")); }

  TempTree m_Tree;
  bnd::Bundles<CRyXlate> m_Catalogue;
  // Declared after the catalogue: goes before it.
  ryx::Ref<PropertiesXlate> m_Translator;
  std::string m_Path;
};

// Separates three results that are easily confused: a text, an empty text for a key without a
// value, and null for no key. The empty string is a key like others and is found.
TEST_F(TranslatorTest, LooksUpKeysIgnoringAsciiCase) {
  PropertiesXlate& t =
      Build("App", "fr", "key=Value\nEmpty=\n=for the empty key\n");
  for (const char* key : {"key", "KEY", "Key"})
    EXPECT_STREQ(t.Translate(key), "Value");
  const char* empty = t.Translate("empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  EXPECT_STREQ(t.Translate(""), "for the empty key");
  // The same pointer every time: the text is not copied.
  EXPECT_EQ(t.Translate("key"), t.Translate("KEY"));
  EXPECT_EQ(t.Translate(nullptr), nullptr);
  EXPECT_EQ(Log(), "");
}

// The log remembers a key without regard to case: three spellings of one missing key give one
// line, in the spelling asked for first. The empty key is logged as well, once; a null key is not.
TEST_F(TranslatorTest, EachMissingKeyIsLoggedOncePerTranslator) {
  PropertiesXlate& t = Build("App", "fr", "key=Value\n");
  g_LogFile = false;  // governs only the dictionary side
  EXPECT_EQ(t.Translate("Missing"), nullptr);
  EXPECT_EQ(t.Translate("missing"), nullptr);
  EXPECT_EQ(t.Translate("MISSING"), nullptr);
  EXPECT_EQ(t.Translate(""), nullptr);
  EXPECT_EQ(t.Translate(""), nullptr);
  EXPECT_EQ(t.Translate(nullptr), nullptr);
  EXPECT_EQ(Log(), m_Path + " key not found: Missing\n" + m_Path +
                       " key not found: \n");
}

// The return value tells whether the key was found, not whether the text fitted. The size counts
// the closing NUL, so size 4 leaves "abc" of "abcdef" and size 7 is the smallest that holds it
// whole.
TEST_F(TranslatorTest, BufferFormsCutCopyAndDefault) {
  PropertiesXlate& t = Build("App", "fr", "k=abcdef\ne=\nu=\xC3\xA9\xC3\xA9\n");
  char buffer[16];
  EXPECT_TRUE(t.Translate(buffer, 4, "K", "dflt"));
  EXPECT_STREQ(buffer, "abc");
  EXPECT_TRUE(t.Translate(buffer, sizeof buffer, "k", nullptr));
  EXPECT_STREQ(buffer, "abcdef");
  EXPECT_TRUE(t.Translate(buffer, 7, "k", nullptr));  // exactly fits
  EXPECT_STREQ(buffer, "abcdef");
  // The default is cut by the same rule as a found text, but the result stays false.
  EXPECT_FALSE(t.Translate(buffer, 4, "unknown", "dflt"));
  EXPECT_STREQ(buffer, "dfl");
  // The old content makes sure that the empty result below was really written and not left over.
  std::strcpy(buffer, "junk");
  EXPECT_FALSE(t.Translate(buffer, 4, "unknown", nullptr));
  EXPECT_STREQ(buffer, "");
  std::strcpy(buffer, "junk");
  // An empty value counts as found, so the default is not used.
  EXPECT_TRUE(t.Translate(buffer, sizeof buffer, "e", "dflt"));
  EXPECT_STREQ(buffer, "");
  EXPECT_TRUE(t.Translate(buffer, 1, "k", nullptr));
  EXPECT_STREQ(buffer, "");
  // The cut is by bytes and may split a character.
  EXPECT_TRUE(t.Translate(buffer, 4, "u", nullptr));
  EXPECT_STREQ(buffer, "\xC3\xA9\xC3");
}

// A buffer of size 0 has no room even for the NUL: every form, found or not,
// with or without a default, leaves it as it was.
TEST_F(TranslatorTest, ABufferOfSizeZeroIsLeftUntouched) {
  // The key exists for the first form, whose result stays true although nothing can be written.
  PropertiesXlate& t = Build("App", "fr", "k=abc\n");
  const std::function<bool(char*)> forms[] = {
      [&](char* b) { return t.Translate(b, 0, "k", nullptr); },
      [&](char* b) { return t.Translate(b, 0, "unknown", "dflt"); },
      [&](char* b) { return t.Translate(b, 0, "unknown", nullptr); },
      [&](char* b) { return t.ButtonTranslate(b, 0, "k"); },
      [&](char* b) { return t.PromptTranslate(b, 0, "k", "dflt"); },
      [&](char* b) { return t.getDirectory(b, 0, "k"); },
  };
  // In step with the list above: the entry at an index is the expected result of the form at the
  // same index.
  const bool found[] = {true, false, false, false, false, false};
  for (std::size_t i = 0; i < std::size(forms); ++i) {
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(forms[i](buffer), found[i]) << "form " << i;
    // The buffer has no closing NUL, so it is compared by its length; reading it as a C string
    // would run past its end.
    EXPECT_EQ(std::string(buffer, sizeof buffer), "####") << "form " << i;
  }
}

// The keys asked for do exist in the file, so the refusals come from the methods themselves and
// not from a failed lookup. The buffer forms still empty the buffer, and the prompt form ignores
// its default.
TEST_F(TranslatorTest, OnlyTextLookupIsBacked) {
  PropertiesXlate& t = Build("App", "fr_CA", "Button=b\nPrompt=p\nDir=d\n");
  char buffer[8];
  std::strcpy(buffer, "junk");
  EXPECT_FALSE(t.ButtonTranslate(buffer, sizeof buffer, "Button"));
  EXPECT_STREQ(buffer, "");
  std::strcpy(buffer, "junk");
  EXPECT_FALSE(t.PromptTranslate(buffer, sizeof buffer, "Prompt", "dflt"));
  EXPECT_STREQ(buffer, "");
  std::strcpy(buffer, "junk");
  EXPECT_FALSE(t.getDirectory(buffer, sizeof buffer, "Dir"));
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(t.ButtonTranslate("Button"), nullptr);
  EXPECT_EQ(t.getDirectory("Dir"), nullptr);
  EXPECT_EQ(t.getLongName(), nullptr);
  EXPECT_EQ(t.getCharSet(), nullptr);
  EXPECT_EQ(t.getImageDir(), nullptr);
  EXPECT_EQ(t.getDirection(), nullptr);
  EXPECT_EQ(t.getPromptSuffix(), nullptr);
  EXPECT_EQ(t.getInc(), 0);
  EXPECT_EQ(Log(), "");  // none of these counts as a missed key
}

// A bundle and locale with the attributes expected from them. Absent parts are expected as empty
// strings, not as null.
struct AttributeCase {
  const char* name;
  const char* bundle;
  const char* locale;
  const char* iso;
  const char* country;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in testing::Test a second
// time beside the one from TranslatorTest.
class TranslatorAttributeTest
    : public TranslatorTest,
      public testing::WithParamInterface<AttributeCase> {};

TEST_P(TranslatorAttributeTest, DescribesTheFile) {
  const AttributeCase& c = GetParam();
  PropertiesXlate& t = Build(c.bundle, c.locale, "k=v\n");
  EXPECT_STREQ(t.getApplication(), c.bundle);
  EXPECT_STREQ(t.getISO(), c.iso);
  EXPECT_STREQ(t.getCountry(), c.country);
}

// Both "_" and "-" separate the parts of a locale, and the case is kept as given. In "zh-Hant-TW"
// the script in the middle is passed over, so the country is "TW".
INSTANTIATE_TEST_SUITE_P(
    Locales, TranslatorAttributeTest,
    testing::Values(AttributeCase{"Default", "app", "", "", ""},
                    AttributeCase{"Language", "app", "fr", "fr", ""},
                    AttributeCase{"Underscore", "app", "fr_CA", "fr", "CA"},
                    AttributeCase{"KeepsCase", "App", "FR_ca", "FR", "ca"},
                    AttributeCase{"Script", "app", "zh-Hant-TW", "zh", "TW"}),
    [](const testing::TestParamInfo<AttributeCase>& p) {
      return p.param.name;
    });

// The exact text is fixed: three spaces before each entry and an empty line at the end. The value
// appears without the space that follows it in the file.
TEST_F(TranslatorTest, DumpPrintsNameLocaleAndEntries) {
  PropertiesXlate& t = Build("App", "fr", "Greeting = Bonjour \n");
  testing::internal::CaptureStdout();
  t.dump();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Xlate App/fr\n   Greeting=>Bonjour\n\n");
}

TEST_F(TranslatorTest, LastReleaseDestroys) {
  // Under AddressSanitizer a destruction too early or too late shows.
  PropertiesXlate& t = Build("App", "fr", "k=v\n");
  // The count goes from 1 to 3 and back to 1, so the object must still answer afterwards; the
  // reset then drops the last reference, and t must not be used after it.
  t.AddRef();
  t.AddRef();
  t.Release();
  t.Release();
  EXPECT_STREQ(t.Translate("k"), "v");
  m_Translator.reset();  // the last reference
}

}  // namespace
