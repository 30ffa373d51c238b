// SPDX-License-Identifier: Apache-2.0
// Fuzzes the writing of entries for the tool's import: the input is a text
// (and, in its first byte, the line length a ".lang" clause may take).
//
// Checked: whenever the writer accepts the text, the library's own readers
// give exactly that text back from the file written, and the entry after it
// is intact (a continuation never swallows it); the ".lang" lines are never
// longer than allowed.
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/entry_writing.h"
#include "fuzz_support.h"
#include "view/file_contents.h"

namespace {

using ryx::fuzz::Check;

void CheckProperties(const std::string& value) {
  std::string escaped, error;
  bool emptyLineAfter = false;
  if (!ryxtool::EscapePropertiesValue(value, escaped, emptyLineAfter, error))
    return;
  static const std::string path =
      ryx::fuzz::ScratchDirectory() + "/w.properties";
  std::string content = "k=" + escaped + "\n";
  if (emptyLineAfter) content += "\n";
  content += "next=1\n";
  ryx::fuzz::WriteFileOrDie(path, content);
  ryxtool::FileContents contents;
  Check(ryxtool::ReadPropertiesFile(path, contents),
        "cannot read the file written");
  const ryxtool::FileEntry* k = contents.Find("k");
  const ryxtool::FileEntry* next = contents.Find("next");
  Check(k != nullptr && k->value == value, "properties value not read back",
        escaped.c_str());
  Check(next != nullptr && next->value == "1",
        "properties entry after it swallowed");
}

void CheckLang(const std::string& value, std::size_t lineBytes) {
  std::vector<std::string> lines;
  std::string error;
  if (!ryxtool::LangClauseLines("Value", value, true, lines, error, lineBytes))
    return;
  static const std::string path = ryx::fuzz::ScratchDirectory() + "/w.lang";
  std::string content = "Charset UTF-8\n\nKey k\n";
  for (const std::string& line : lines) {
    Check(line.size() <= lineBytes, "lang line too long", line.c_str());
    content += line + "\n";
  }
  content += "Key next\nValue 1\n";
  ryx::fuzz::WriteFileOrDie(path, content);
  ryxtool::FileContents contents;
  Check(ryxtool::ReadLangFile(path, contents), "cannot read the file written");
  const ryxtool::FileEntry* k = contents.Find("k");
  const ryxtool::FileEntry* next = contents.Find("next");
  Check(k != nullptr && k->value == value, "lang value not read back",
        content.c_str());
  Check(next != nullptr && next->value == "1", "lang entry after it swallowed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ryx::fuzz::InputReader input(data, size);
  // From 8 bytes (a keyword, a space and a little text) to a full line.
  const std::size_t lineBytes = 8 + input.Byte() * 16u;
  const std::string value = input.Rest();
  CheckProperties(value);
  CheckLang(value, lineBytes < 4095 ? lineBytes : 4095);
  return 0;
}
