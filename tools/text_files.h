// Light readers of the two file formats, used to list the keys of a file
// (dump) and to tell which file defines a key (explain). They follow the
// formats' documented rules; the texts the tool prints come from the library.
#ifndef RYXLATE_TOOLS_TEXT_FILES_H_
#define RYXLATE_TOOLS_TEXT_FILES_H_

#include <string>
#include <vector>

namespace ryxtool {

// One entry of a file: its key (as first spelled), its text and the number
// of the line that started it.
struct FileEntry {
  std::string key;
  std::string value;
  long line = 0;
};

// What a ".lang" dictionary file defines.
struct LangContents {
  std::vector<FileEntry> texts;    // "Key"/"Value" entries, later ones win
  std::vector<FileEntry> buttons;  // "Button"/"Label" entries
  // The "Charset"/"Character Set" directives: value and line, in order.
  std::vector<FileEntry> charsets;
};

// Reads a ".lang" file; false when it cannot be opened.
bool ReadLangFile(const std::string& path, LangContents& contents);

// Reads the entries of a ".properties" file in file order, one per key
// (compared ignoring ASCII case; the first spelling and line stay, the last
// value wins); false when it cannot be opened.
bool ReadPropertiesFile(const std::string& path, std::vector<FileEntry>& entries);

// Finds a key ignoring ASCII case; null when absent.
const FileEntry* FindEntry(const std::vector<FileEntry>& entries,
                           const std::string& key);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_TEXT_FILES_H_
