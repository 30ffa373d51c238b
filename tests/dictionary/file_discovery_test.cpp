// SPDX-License-Identifier: Apache-2.0
// Which files a translator reads, in which order, what a refused request
// reads (nothing outside the base), and how IsDirty sees a change.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dictionary/real_xlate.h"
#include "dictionary_fixture.h"

namespace {

using ryx::test::BuildTranslator;
using ryx::test::DictionaryTest;
using ryx::test::SetModificationTime;

// The four files of MyApp in French for Canada, by slot.
constexpr const char* kSlotFiles[] = {"FR/(Common).lang", "FR/MyApp.lang",
                                      "FR-CA/(Common).lang",
                                      "FR-CA/MyApp.lang"};

// A file that names itself in "Where", has a key of its own and one bad line.
std::string SlotFile(int slot) {
  const std::string name = kSlotFiles[slot];
  return "Name " + name + "\n\nKey Where\nValue " + name + "\nKey Only" +
         std::to_string(slot) + "\nValue " + name + "\nbogus\n";
}

TEST_F(DictionaryTest, ReadsFourFilesFromGeneralToSpecific) {
  for (int slot = 0; slot < 4; ++slot)
    WriteLang(kSlotFiles[slot], SlotFile(slot));
  const auto x = BuildTranslator("MyApp", "fr", "ca");
  EXPECT_TRUE(x->m_Loaded);
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(x->m_FilePath[slot], LangPath(kSlotFiles[slot]));
    EXPECT_NE(x->m_FileTime[slot], 0);
    EXPECT_STREQ(x->Translate(("Only" + std::to_string(slot)).c_str()),
                 kSlotFiles[slot]);
  }
  EXPECT_STREQ(x->Translate("Where"), "FR-CA/MyApp.lang");
  EXPECT_STREQ(x->getLongName(), "FR-CA/MyApp.lang");
  EXPECT_STREQ(x->getApplication(), "MyApp");
  // The display names quoted by the loader show the reading order.
  EXPECT_EQ(Log(),
            "Unrecognized text in FR/(Common).lang at line #7: bogus\n"
            "Unrecognized text in FR/MyApp.lang at line #7: bogus\n"
            "Unrecognized text in FR-CA/(Common).lang at line #7: bogus\n"
            "Unrecognized text in FR-CA/MyApp.lang at line #7: bogus\n");
}

// Every subset of the four files: each present file is read, whatever the
// earlier slots found, and the most specific one wins.
class SlotSubsetTest : public DictionaryTest,
                       public testing::WithParamInterface<int> {};

TEST_P(SlotSubsetTest, EveryPresentFileIsRead) {
  const int present = GetParam();
  for (int slot = 0; slot < 4; ++slot) {
    if (present & (1 << slot)) WriteLang(kSlotFiles[slot], SlotFile(slot));
  }
  g_LogFile = false;
  const auto x = BuildTranslator("MyApp", "fr", "ca");
  EXPECT_EQ(x->m_Loaded, present != 0);
  const char* where = nullptr;
  for (int slot = 0; slot < 4; ++slot) {
    const bool read = (present & (1 << slot)) != 0;
    EXPECT_EQ(x->Translate(("Only" + std::to_string(slot)).c_str()) != nullptr,
              read)
        << kSlotFiles[slot];
    EXPECT_EQ(x->m_FileTime[slot] != 0, read);
    EXPECT_EQ(x->m_FilePath[slot],
              LangPath(kSlotFiles[slot]));  // tried either way
    if (read) where = kSlotFiles[slot];
  }
  EXPECT_STREQ(x->Translate("Where"), where);
}

INSTANTIATE_TEST_SUITE_P(Subsets, SlotSubsetTest, testing::Range(0, 16));

TEST_F(DictionaryTest, WithoutCountryOnlyTheLanguageFilesAreTried) {
  WriteLang("FR/MyApp.lang", SlotFile(1));
  WriteLang("FR-CA/MyApp.lang", SlotFile(3));
  const auto x = BuildTranslator("MyApp", "fr", "");
  EXPECT_STREQ(x->Translate("Where"), "FR/MyApp.lang");
  EXPECT_EQ(x->m_FilePath[2], "");
  EXPECT_EQ(x->m_FilePath[3], "");
}

struct NoFileCase {
  const char* language;
  const char* country;
  const char* log;
};

class NoFileTest : public DictionaryTest,
                   public testing::WithParamInterface<NoFileCase> {};

TEST_P(NoFileTest, LogsOnlyForALanguageOtherThanEnglish) {
  const NoFileCase& c = GetParam();
  WriteLang("DE/MyApp.lang", "Name Deutsch\n\n");  // another language's file
  const auto x = BuildTranslator("MyApp", c.language, c.country);
  EXPECT_FALSE(x->m_Loaded);
  EXPECT_STREQ(x->getCharSet(), "ISO-8859-1");
  EXPECT_EQ(Log(), c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoFileTest,
    testing::Values(NoFileCase{"fr", nullptr,
                               "No \"FR (MyApp)\" files found, trying EN.\n"},
                    NoFileCase{
                        "fr", "ca",
                        "No \"FR-ca (MyApp)\" files found, trying EN.\n"},
                    NoFileCase{"en", nullptr, ""}, NoFileCase{"En", "us", ""}));

TEST_F(DictionaryTest, AFileThatIsADirectoryIsNotRead) {
  m_Tree.MakeDir("Language/FR/MyApp.lang");
  const auto x = BuildTranslator("MyApp", "fr", nullptr);
  EXPECT_FALSE(x->m_Loaded);
  EXPECT_EQ(x->m_FileTime[1], 0);
  EXPECT_FALSE(x->IsDirty());
}

TEST_F(DictionaryTest, IsDirtySeesAChangedStatusOrAGoneFile) {
  const std::string common = WriteLang("FR/(Common).lang", SlotFile(0));
  const std::string app = WriteLang("FR/MyApp.lang", SlotFile(1));
  SetModificationTime(common, 1000000000);
  SetModificationTime(app, 1000000000);
  const auto x = BuildTranslator("MyApp", "fr", "ca");
  EXPECT_EQ(x->m_FileTime[0], 1000000000);
  EXPECT_FALSE(x->IsDirty());

  // A file that appears in a slot that was empty is not looked at.
  WriteLang("FR-CA/MyApp.lang", SlotFile(3));
  EXPECT_FALSE(x->IsDirty());
  // A time within the same second is seen; the old time back is not.
  SetModificationTime(app, 1000000000, 1);
  EXPECT_TRUE(x->IsDirty());
  SetModificationTime(app, 1000000000);
  EXPECT_FALSE(x->IsDirty());
  // New content of another size under the same time is seen.
  m_Tree.WriteFile("Language/FR/MyApp.lang", "Name changed\n\n");
  SetModificationTime(app, 1000000000);
  EXPECT_TRUE(x->IsDirty());
  m_Tree.WriteFile("Language/FR/MyApp.lang", SlotFile(1));
  SetModificationTime(app, 1000000000);
  EXPECT_FALSE(x->IsDirty());
  // A file that has gone is seen.
  std::filesystem::remove(common);
  EXPECT_TRUE(x->IsDirty());
}

// Requests whose parts would lead outside the base directory. Each case
// plants a file there (with the key "Secret") that the path would reach.
struct EscapeCase {
  const char* name;
  const char* application;
  const char* language;
  const char* country;
  const char* reached;  // the planted file an unchecked path would read
};

class PathEscapeTest : public DictionaryTest,
                       public testing::WithParamInterface<EscapeCase> {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    const char* secret = "Name secret\n\nKey Secret\nValue leaked\n";
    for (const char* file : {"SECRET/(Common).lang", "SECRET/MyApp.lang",
                             "(Common).lang", "MyApp.lang", "SECRET.lang"}) {
      m_Tree.WriteFile(file, secret);
    }
    // Directories that the kernel needs to resolve the ".." that follow them,
    // and a file inside the base whose name only a backslash request reaches.
    m_Tree.MakeDir("Language/FR");
    m_Tree.MakeDir("Language/FR-X");
    WriteLang("FR/..\\SECRET.lang", secret);
  }
};

TEST_P(PathEscapeTest, FindsNoFileOutsideTheBase) {
  const EscapeCase& c = GetParam();
  // The planted file is really there for an unchecked path to find.
  ASSERT_TRUE(
      std::filesystem::is_regular_file(CRealRyXlate::c_BasePath + c.reached));
  const auto x = BuildTranslator(c.application, c.language, c.country);
  EXPECT_EQ(x->Translate("Secret"), nullptr);
  EXPECT_FALSE(x->m_Loaded);
  for (const std::string& path : x->m_FilePath) {
    EXPECT_EQ(path.find(".."), std::string::npos) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathEscapeTest,
    testing::Values(
        EscapeCase{"LanguageWithParent", "MyApp", "../secret", nullptr,
                   "../SECRET/MyApp.lang"},
        EscapeCase{"LanguageIsParent", "MyApp", "..", nullptr, "../MyApp.lang"},
        EscapeCase{"ApplicationWithParents", "../../SECRET/MyApp", "fr",
                   nullptr, "FR/../../SECRET/MyApp.lang"},
        EscapeCase{"ApplicationWithBackslash", "..\\SECRET", "fr", nullptr,
                   "FR/..\\SECRET.lang"},
        EscapeCase{"CountryWithParents", "MyApp", "fr", "x/../../SECRET",
                   "FR-X/../../SECRET/(Common).lang"}),
    [](const testing::TestParamInfo<EscapeCase>& p) { return p.param.name; });

TEST_F(DictionaryTest, ARequestWithDotsButNoEscapeStillReads) {
  // "." inside a name is harmless: only whole "." or ".." directories and
  // separators are refused.
  WriteLang("FR-../My..App.lang", "Name x\n\nKey K\nValue v\n");
  const auto x = BuildTranslator("My..App", "fr", "..");
  EXPECT_STREQ(x->Translate("K"), "v");
}

}  // namespace
