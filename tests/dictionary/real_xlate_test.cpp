// SPDX-License-Identifier: Apache-2.0
// The lookups of a dictionary translator: buffer and pointer forms, the
// prompt suffix, remembered misses, attributes and reference counting.
#include "dictionary/real_xlate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>

#include "dictionary_fixture.h"

namespace {

using ryx::test::BuildTranslator;
using ryx::test::DictionaryTest;

// The literal is split after \xA7 because a hex escape takes in every hex digit that follows, so
// the "a" of "ais" would otherwise become part of it. "Key Empty" has a bare "Value" line, which
// stores an empty text rather than no entry. No character set, image directory or direction is
// given, so the getters for those show their unset values.
constexpr const char kFrench[] =
    "Name Fran\xC3\xA7"
    "ais\nPrompt Suffix :\nDirectory Images /img/fr\n\n"
    "Key Greeting\nValue Hello world\nKey Name\nValue Name\nKey Empty\nValue\n"
    "Button OK\nLabel Okay\n";

// Gives each test its own translator, freshly loaded from kFrench, so a miss remembered or a
// reference added in one test can't affect the next.
class TranslatorTest : public DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    WriteLang("FR/MyApp.lang", kFrench);
    m_Xlate = BuildTranslator("MyApp", "fr", nullptr);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no lookup runs on a
    // translator that read nothing.
    ASSERT_TRUE(m_Xlate->m_Loaded);
  }
  void TearDown() override {
    // Lets go of the translator while the base fixture is still set up; the base is torn down
    // last, in the reverse order of SetUp.
    m_Xlate.reset();
    DictionaryTest::TearDown();
  }
  ryx::Ref<CRealRyXlate> m_Xlate;
};

struct BufferCase {
  const char* name;
  // Picks the method under test. Only kText and kPrompt pass defaultText on; the button and
  // directory forms take no default.
  enum { kText, kButton, kDirectory, kPrompt } form;
  const char* key;
  const char* defaultText;
  // The size told to the method, not that of the real buffer. It must stay below 64, because the
  // test also reads the byte at this index.
  size_t size;
  const char* expected;
  bool found;
};

class BufferFormTest : public TranslatorTest,
                       public testing::WithParamInterface<BufferCase> {};

TEST_P(BufferFormTest, CopiesCutsAndTerminates) {
  const BufferCase& c = GetParam();
  char buffer[64];
  // The filler makes untouched bytes recognisable: after the call, a '#' at index c.size shows
  // that the method stopped within the size it was given.
  std::memset(buffer, '#', sizeof buffer);
  bool found = false;
  switch (c.form) {
    case BufferCase::kText:
      found = m_Xlate->Translate(buffer, c.size, c.key, c.defaultText);
      break;
    case BufferCase::kButton:
      found = m_Xlate->ButtonTranslate(buffer, c.size, c.key);
      break;
    case BufferCase::kDirectory:
      found = m_Xlate->getDirectory(buffer, c.size, c.key);
      break;
    case BufferCase::kPrompt:
      found = m_Xlate->PromptTranslate(buffer, c.size, c.key, c.defaultText);
      break;
  }
  EXPECT_EQ(found, c.found);
  EXPECT_STREQ(buffer, c.expected);
  // With size 5, "Hell" and its NUL take indexes 0 to 4, so index 5 must still hold the filler.
  EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
}

// Sizes count the NUL: "Hello world" has 11 characters and just fits in 12, while 5 leaves "Hell".
// Cutting doesn't change the result, which only says whether the key was found. A prompt suffix is
// added only if it fits after the whole text: "Name:" needs 6, and at 5 the text stays without it.
// A default gets the suffix too, though the result is false, but an empty text gets none.
INSTANTIATE_TEST_SUITE_P(
    Cases, BufferFormTest,
    testing::Values(BufferCase{"Whole", BufferCase::kText, "greeting", nullptr,
                               40, "Hello world", true},
                    BufferCase{"ExactFit", BufferCase::kText, "Greeting",
                               nullptr, 12, "Hello world", true},
                    BufferCase{"CutToSize5", BufferCase::kText, "Greeting",
                               nullptr, 5, "Hell", true},
                    BufferCase{"CutToSize1", BufferCase::kText, "Greeting",
                               nullptr, 1, "", true},
                    BufferCase{"EmptyText", BufferCase::kText, "Empty", "dflt",
                               10, "", true},
                    BufferCase{"MissingWithDefault", BufferCase::kText, "Nope",
                               "Default", 4, "Def", false},
                    BufferCase{"MissingNoDefault", BufferCase::kText, "Nope",
                               nullptr, 10, "", false},
                    BufferCase{"NullKey", BufferCase::kText, nullptr, "Default",
                               10, "Default", false},
                    BufferCase{"EmptyKey", BufferCase::kText, "", nullptr, 10,
                               "", false},
                    BufferCase{"Button", BufferCase::kButton, "ok", nullptr, 10,
                               "Okay", true},
                    BufferCase{"MissingButton", BufferCase::kButton, "Cancel",
                               nullptr, 10, "", false},
                    BufferCase{"Directory", BufferCase::kDirectory, "images",
                               nullptr, 5, "/img", true},
                    BufferCase{"PromptFits", BufferCase::kPrompt, "Name",
                               nullptr, 6, "Name:", true},
                    BufferCase{"PromptNoRoomForSuffix", BufferCase::kPrompt,
                               "Name", nullptr, 5, "Name", true},
                    BufferCase{"PromptCutText", BufferCase::kPrompt, "Name",
                               nullptr, 4, "Nam", true},
                    BufferCase{"PromptMissing", BufferCase::kPrompt, "Nope",
                               nullptr, 10, "", false},
                    BufferCase{"PromptDefault", BufferCase::kPrompt, "Nope",
                               "Nom", 10, "Nom:", false},
                    BufferCase{"PromptEmptyText", BufferCase::kPrompt, "Empty",
                               nullptr, 10, "", true}),
    [](const testing::TestParamInfo<BufferCase>& p) { return p.param.name; });

// A buffer of size 0 has no room even for the NUL: every form, found or not,
// with or without a default, leaves it as it was.
TEST_F(TranslatorTest, ABufferOfSizeZeroIsLeftUntouched) {
  // Covers the found and the missing key, with and without a default, since each could write to
  // the buffer by a different path.
  const std::function<bool(char*)> forms[] = {
      [&](char* b) { return m_Xlate->Translate(b, 0, "Greeting", nullptr); },
      [&](char* b) { return m_Xlate->Translate(b, 0, "Nope", "Default"); },
      [&](char* b) { return m_Xlate->ButtonTranslate(b, 0, "ok"); },
      [&](char* b) { return m_Xlate->getDirectory(b, 0, "images"); },
      [&](char* b) { return m_Xlate->PromptTranslate(b, 0, "Name", "Nom"); },
  };
  // In the order of the forms above. Only "Nope" is false: the result reports whether the key
  // exists, even when nothing could be copied.
  const bool found[] = {true, false, true, true, true};
  for (std::size_t i = 0; i < std::size(forms); ++i) {
    // Holds no NUL, so the check below builds its string from the explicit length instead of
    // reading up to a terminator.
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(forms[i](buffer), found[i]) << "form " << i;
    EXPECT_EQ(std::string(buffer, sizeof buffer), "####") << "form " << i;
  }
}

TEST_F(TranslatorTest, PointerFormsAndAttributes) {
  EXPECT_STREQ(m_Xlate->Translate("GREETING"), "Hello world");
  EXPECT_STREQ(m_Xlate->Translate("Empty"), "");  // found, not null
  EXPECT_EQ(m_Xlate->Translate(nullptr), nullptr);
  EXPECT_EQ(m_Xlate->Translate(""), nullptr);
  EXPECT_STREQ(m_Xlate->ButtonTranslate("OK"), "Okay");
  EXPECT_EQ(m_Xlate->ButtonTranslate("Greeting"),
            nullptr);  // another dictionary
  EXPECT_STREQ(m_Xlate->getDirectory("Images"), "/img/fr");
  EXPECT_STREQ(m_Xlate->getLongName(),
               "Fran\xC3\xA7"
               "ais");
  EXPECT_STREQ(m_Xlate->getPromptSuffix(), ":");
  EXPECT_STREQ(m_Xlate->getCharSet(), "ISO-8859-1");  // the default
  // Unset attributes don't all look alike: the image directory is null, while the direction is an
  // empty string. Callers have to test for null only on the former.
  EXPECT_EQ(m_Xlate->getImageDir(), nullptr);
  EXPECT_STREQ(m_Xlate->getDirection(), "");
  EXPECT_STREQ(m_Xlate->getApplication(), "MyApp");
  EXPECT_STREQ(m_Xlate->getVisualCode(), "FR (MyApp)");
  EXPECT_STREQ(m_Xlate->getCountry(), "");
}

TEST_F(TranslatorTest, WithoutSuffixPromptIsTheText) {
  // The header has no "Prompt Suffix" line, unlike kFrench, so the prompt form has nothing to
  // append.
  WriteLang("DE/MyApp.lang", "Name Deutsch\n\nKey Name\nValue Name\n");
  const auto german = BuildTranslator("MyApp", "de", nullptr);
  char buffer[16];
  EXPECT_TRUE(german->PromptTranslate(buffer, sizeof buffer, "Name", nullptr));
  EXPECT_STREQ(buffer, "Name");
}

TEST_F(TranslatorTest, EachMissIsLoggedOncePerDictionary) {
  // Taken before the first miss, so that the comparison at the end would reveal a miss stored
  // among the texts.
  const size_t texts = m_Xlate->m_Texts.size();
  // Seven failed lookups follow but only three are logged, one for each dictionary. Spelling
  // doesn't matter, and the pointer and buffer forms share what is remembered. The log quotes the
  // spelling asked first, hence "Title" twice and then "title" for the directories.
  EXPECT_EQ(m_Xlate->Translate("Title"), nullptr);
  EXPECT_EQ(m_Xlate->Translate("TITLE"), nullptr);
  char buffer[8];
  EXPECT_FALSE(m_Xlate->Translate(buffer, sizeof buffer, "title", "x"));
  EXPECT_EQ(m_Xlate->ButtonTranslate("Title"), nullptr);
  EXPECT_FALSE(m_Xlate->ButtonTranslate(buffer, sizeof buffer, "TiTlE"));
  EXPECT_EQ(m_Xlate->getDirectory("title"), nullptr);
  EXPECT_EQ(m_Xlate->getDirectory("Title"), nullptr);
  EXPECT_EQ(Log(),
            "FR (MyApp) key not found: Title\n"
            "FR (MyApp) key not found: Title\n"
            "FR (MyApp) key not found: title\n");
  // Misses are remembered beside the texts, which stay as the files left them.
  EXPECT_EQ(m_Xlate->m_Texts.size(), texts);
  EXPECT_TRUE(m_Xlate->m_Buttons.find("Title") == m_Xlate->m_Buttons.end());
}

TEST_F(DictionaryTest, ATranslatorThatReadNoFileLogsNoMisses) {
  // English is used because a missing file for another language is itself logged, which would hide
  // whether the misses below stay silent.
  const auto empty = BuildTranslator("MyApp", "en", nullptr);
  EXPECT_FALSE(empty->m_Loaded);
  EXPECT_EQ(empty->Translate("Title"), nullptr);
  EXPECT_EQ(empty->ButtonTranslate("OK"), nullptr);
  EXPECT_EQ(Log(), "");
}

TEST_F(DictionaryTest, VisualCodeKeepsTheCallersCountry) {
  const auto x = BuildTranslator("MyApp", "fr", "ca");
  // The language is in upper case but the country stays as the caller wrote it, whereas getCountry
  // gives "CA".
  EXPECT_STREQ(x->getVisualCode(), "FR-ca (MyApp)");
  EXPECT_STREQ(x->getISO(), "FR");
  EXPECT_STREQ(x->getCountry(), "CA");
}

TEST_F(TranslatorTest, ReferenceCounting) {
  // The translator starts at 0, although m_Xlate already holds it; the count shows only references
  // added later.
  EXPECT_EQ(ReferenceCount(*m_Xlate), 0);
  m_Xlate->AddRef();
  m_Xlate->AddRef();
  m_Xlate->Release();  // 2 -> 1: alive
  EXPECT_EQ(ReferenceCount(*m_Xlate), 1);
  EXPECT_STREQ(m_Xlate->Translate("Greeting"), "Hello world");
  // TearDown's Release takes it from 1 to 0 and destroys it; a translator
  // with the count 0 is destroyed by one Release (the other cases here).
}

TEST_F(DictionaryTest, SerialNumbersFollowEachOther) {
  const auto first = BuildTranslator("A", "en", nullptr);
  const auto second = BuildTranslator("B", "en", nullptr);
  // Compares the two numbers with each other because translators built earlier in the same process
  // may already have used some. This holds only while nothing else creates a translator between
  // the two calls.
  EXPECT_EQ(second->getInc(), first->getInc() + 1);
}

}  // namespace
