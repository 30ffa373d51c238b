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

#include "dictionary/real_xlate.h"
#include "support/temp_tree.h"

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
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::string text = Log();
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }

  TempTree m_Tree;
};

}  // namespace ryx::test

#endif  // RYXLATE_TESTS_DICTIONARY_DICTIONARY_FIXTURE_H_
