// SPDX-License-Identifier: Apache-2.0
// A fixture that points the dictionary side at a temporary tree:
//   <tree>/Language/    the dictionary base directory (c_BasePath)
//   <tree>/log/translate.log   the log (c_root is the tree)
// CTest runs every test case in its own process, so setting the statics here
// cannot leak into another case.
#ifndef RYXLATE_TESTS_DICTIONARY_DICTIONARY_FIXTURE_H_
#define RYXLATE_TESTS_DICTIONARY_DICTIONARY_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RyXlateRef.h"
#include "dictionary/real_xlate.h"
#include "support/temp_tree.h"
#include "support/text.h"

namespace ryx::test {

class DictionaryTest : public testing::Test {
 protected:
  void SetUp() override {
    FixDictionaryBase(m_Tree.Root(), m_Tree.MakeDir("Language"));
  }
  void TearDown() override { CRealRyXlate::ReleaseCache(); }

  // Writes a dictionary file below the base, e.g. "FR/MyApp.lang".
  std::string WriteLang(const std::string& relative, const std::string& text) {
    return m_Tree.WriteFile("Language/" + relative, text);
  }
  // The path of a file below the base.
  std::string LangPath(const std::string& relative) const {
    return m_Tree.Path("Language/" + relative);
  }
  // Everything logged so far.
  std::string Log() const { return ReadFile(m_Tree.Path("log/translate.log")); }
  // The log split into lines.
  std::vector<std::string> LogLines() const { return SplitLines(Log()); }

  TempTree m_Tree;
};

// A dictionary translator built as the cache builds one, under the table
// lock, with no reference taken yet: the handle's one Release ends it.
inline ryx::Ref<CRealRyXlate> BuildTranslator(const char* application,
                                              const char* language,
                                              const char* country) {
  CpaLockGuard guard(CRealRyXlate::c_TableLock);
  return ryx::Ref<CRealRyXlate>::Adopt(
      new CRealRyXlate(application, language, country));
}

}  // namespace ryx::test

#endif  // RYXLATE_TESTS_DICTIONARY_DICTIONARY_FIXTURE_H_
