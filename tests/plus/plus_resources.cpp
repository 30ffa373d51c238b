// SPDX-License-Identifier: Apache-2.0
#include "plus_resources.h"

#include <stdexcept>

#include "support/temp_tree.h"

namespace ryx::test {
namespace {

// Each text names its language and form, so a wrong choice shows which one
// was taken.
const char* const kFixtures[][2] = {
    {"App_pl.properties",
     "files[one]=pl one\nfiles[few]=pl few\nfiles[many]=pl many\n"
     "files[other]=pl other\n"},
    {"App_ru.properties",
     "files[one]=ru one\nfiles[few]=ru few\nfiles[many]=ru many\n"
     "files[other]=ru other\n"},
    // No [one] and no [few]: those counts take [other]. [0] is an explicit
    // form beside the category [zero].
    {"App_ar.properties",
     "files[0]=ar exactly 0\nfiles[zero]=ar zero\nfiles[two]=ar two\n"
     "files[many]=ar many\nfiles[other]=ar other\nlimit[zero]=ar zero\n"
     "limit[other]=ar other\n"},
    // Japanese has only [other]; a stray [one] is never chosen.
    {"App_ja.properties", "files[one]=ja one\nfiles[other]=ja other\n"},
    {"App_pt.properties", "files[one]=pt one\nfiles[other]=pt other\n"},
    {"App_pt_PT.properties",
     "files[one]=pt-PT one\nfiles[other]=pt-PT other\n"},
    // Only the plain key, and only the forms without [other].
    {"App_de.properties", "files=de plain\nmatches[one]=de one\n"},
    {"App_en.properties",
     "files[one]=en one\nfiles[other]=en other\nfiles[1]=en exactly 1\n"
     "plain=en plain\n"},
};

const char* const kPdfjsLocales[] = {"ach", "ar", "en-US", "ja", "pl", "ru"};

std::string PdfjsFile(const std::string& locale) {
  return std::string(RYX_PDFJS_DATA) + "/" + locale + "/viewer.properties";
}

std::string BuildTree(TempTree& tree) {
  for (const auto& fixture : kFixtures) {
    tree.WriteFile(std::string("resources/") + fixture[0], fixture[1]);
  }
  for (const char* locale : kPdfjsLocales) {
    const std::string content = ReadFile(PdfjsFile(locale));
    if (content.empty())
      throw std::runtime_error("cannot read " + PdfjsFile(locale));
    tree.WriteFile(std::string("resources/Viewer_") + locale + ".properties",
                   content);
  }
  const std::string key = LongPluralKey();
  tree.WriteFile("resources/App_en_US.properties",
                 key + "[one]=long one\n" + key + "[other]=long other\n");
  tree.WriteFile("resources/Viewer.properties", ReadFile(PdfjsFile("en-US")));
  const std::string resources = tree.Path("resources");
  if (!CRyXlate::SetResourceDirectory(resources.c_str())) {
    throw std::runtime_error("SetResourceDirectory refused " + resources);
  }
  return resources;
}

}  // namespace

const std::string& UsePlusResources() {
  static TempTree tree;  // removed at exit
  static const std::string resources = BuildTree(tree);
  return resources;
}

std::string LongPluralKey() { return std::string(300, 'k'); }

XlateRef PlusBundle(const char* application, const char* locale) {
  UsePlusResources();
  return XlateRef::Adopt(CRyXlate::GetBundle(application, locale));
}

std::string PdfjsText(const std::string& locale, const std::string& key) {
  const std::string content = ReadFile(PdfjsFile(locale));
  const std::string start = "\n" + key + "=";
  const std::size_t at = content.find(start);
  if (at == std::string::npos) return "(no line " + key + ")";
  const std::size_t begin = at + start.size();
  return content.substr(begin, content.find('\n', begin) - begin);
}

}  // namespace ryx::test
