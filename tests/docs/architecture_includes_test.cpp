// SPDX-License-Identifier: Apache-2.0
// The "May use" tables of docs/architecture.md hold: every #include of a file
// of src/, plus/ and tools/ reaches only its own row or what its row may use,
// and a room of the tool includes only the rooms its row names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

struct Row {
  std::string name;     // "messages"
  std::string sources;  // "src/messages/", or "src/*.cpp" for the files of src/
  std::set<std::string> mayUse;
};

std::string Trim(std::string text) {
  const std::size_t first = text.find_first_not_of(" `");
  const std::size_t last = text.find_last_not_of(" `");
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  std::getline(in, cell, '|');  // before the first "|"
  while (std::getline(in, cell, '|')) cells.push_back(Trim(cell));
  return cells;
}

// The rows of the table whose first line is `header`, with the row's name,
// sources and "May use" in the columns `sources` and `uses` (the name is the
// first); empty when there is no such table.
std::vector<Row> ParseTable(const std::string& markdown,
                            const std::string& header, std::size_t sources,
                            std::size_t uses) {
  std::vector<Row> rows;
  std::stringstream in(markdown);
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    if (!inTable) {
      inTable = line.rfind(header, 0) == 0;
      if (inTable) std::getline(in, line);  // the separator row
      continue;
    }
    if (line.empty() || line[0] != '|') break;
    const std::vector<std::string> cells = Cells(line);
    if (cells.size() <= uses) break;
    Row row{cells[0], cells[sources], {}};
    std::stringstream used(cells[uses]);
    std::string use;
    while (std::getline(used, use, ',')) row.mayUse.insert(Trim(use));
    rows.push_back(row);
  }
  return rows;
}

// The library's floors and its clients.
std::vector<Row> ParseTable(const std::string& markdown) {
  return ParseTable(markdown, "| Floor | Target | Sources | May use |", 2, 3);
}

// The tool's rooms.
std::vector<Row> ParseRooms(const std::string& markdown) {
  return ParseTable(markdown, "| Room | Sources | May use |", 1, 2);
}

bool IsSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".cpp" || extension == ".h";
}

// The files of a row, relative to `root`.
std::vector<fs::path> FilesOf(const fs::path& root, const Row& row) {
  std::vector<fs::path> files;
  if (row.sources == "src/*.cpp") {
    for (const auto& e : fs::directory_iterator(root / "src")) {
      if (e.is_regular_file() && IsSource(e.path()))
        files.push_back(fs::relative(e.path(), root));
    }
    return files;
  }
  if (!fs::is_directory(root / row.sources)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root / row.sources)) {
    if (e.is_regular_file() && IsSource(e.path()))
      files.push_back(fs::relative(e.path(), root));
  }
  return files;
}

// What an include reaches, in the table's words; "" when it reaches nothing
// the table knows.
std::string Reached(const fs::path& root, const std::vector<Row>& rows,
                    const Row& own, const fs::path& file, bool angle,
                    const std::string& name) {
  if (angle) {
    const std::vector<std::pair<std::string, std::string>> libraries = {
        {"boost/unordered", "Boost.Unordered"},
        {"boost/container/", "Boost.Container"},
        {"unicode/", "ICU"},
        {"nlohmann/", "nlohmann-json"},
        {"pugixml.hpp", "pugixml"},
        {"gettext-po.h", "libgettextpo"}};
    for (const auto& [prefix, library] : libraries) {
      if (name.rfind(prefix, 0) == 0) return library;
    }
    if (name.rfind("boost/", 0) == 0) return "";  // a Boost library unnamed
    return "the C++ library and POSIX";
  }
  const std::string first = name.substr(0, name.find('/'));
  for (const Row& row : rows) {
    if (row.sources == "src/" + first + "/" && fs::exists(root / "src" / name))
      return row.name;
  }
  if (fs::exists(root / "include" / name)) {
    return name == "RyXlatePlus.h" ? "the companion header"
                                   : "the public header";
  }
  if (fs::exists(root / "platform" / name)) return "platform";
  const fs::path ownRoot =
      own.sources == "src/*.cpp" ? fs::path("src") : fs::path(own.sources);
  if (fs::exists(root / file.parent_path() / name) ||
      fs::exists(root / ownRoot / name)) {
    return own.name;
  }
  return "";
}

// Calls `visit(line number, angle brackets, included name)` for each
// #include of the file `root`/`file`.
template <class Visit>
void ForEachInclude(const fs::path& root, const fs::path& file, Visit&& visit) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::ifstream in(root / file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::smatch m;
    if (std::regex_search(line, m, kInclude)) visit(number, m[1] == "<", m[2]);
  }
}

// The includes of `root` that the table of `markdown` does not allow, and the
// files of src/, plus/ and tools/ that no row holds, each as one line.
std::vector<std::string> Crossings(const fs::path& root,
                                   const std::string& markdown) {
  const std::vector<Row> rows = ParseTable(markdown);
  std::vector<std::string> problems;
  if (rows.empty()) return {"no \"May use\" table"};
  std::set<fs::path> covered;
  for (const Row& row : rows) {
    for (const fs::path& file : FilesOf(root, row)) {
      covered.insert(file);
      ForEachInclude(
          root, file, [&](int number, bool angle, const std::string& name) {
            const std::string reached =
                Reached(root, rows, row, file, angle, name);
            if (reached == row.name || row.mayUse.count(reached) != 0) return;
            problems.push_back(
                file.string() + ":" + std::to_string(number) + ": " + name +
                (reached.empty() ? " reaches nothing the table names"
                                 : " is " + reached + ", which " + row.name +
                                       " may not use"));
          });
    }
  }
  for (const char* top : {"src", "plus", "tools"}) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root / top)) {
      const fs::path file = fs::relative(e.path(), root);
      if (e.is_regular_file() && IsSource(file) && covered.count(file) == 0)
        problems.push_back(file.string() + ": in no row of the table");
    }
  }
  return problems;
}

// The includes of one room of the tool into another that the rooms table of
// `markdown` does not allow, each as one line.
std::vector<std::string> RoomCrossings(const fs::path& root,
                                       const std::string& markdown) {
  const std::vector<Row> rooms = ParseRooms(markdown);
  if (rooms.empty()) return {"no rooms table"};
  std::set<std::string> names;
  for (const Row& room : rooms) names.insert(room.name);
  std::vector<std::string> problems;
  for (const Row& room : rooms) {
    for (const fs::path& file : FilesOf(root, room)) {
      ForEachInclude(
          root, file, [&](int number, bool angle, const std::string& name) {
            const std::string reached =
                angle ? "" : name.substr(0, name.find('/'));
            if (names.count(reached) == 0 || reached == room.name ||
                room.mayUse.count(reached) != 0)
              return;
            problems.push_back(file.string() + ":" + std::to_string(number) +
                               ": the room " + room.name + " includes " +
                               reached + ", which it may not use");
          });
    }
  }
  return problems;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ArchitectureIncludesTest, EveryIncludeIsAllowedByTheMayUseTable) {
  const fs::path root = RYX_SOURCE_DIR;
  const std::string markdown = ReadAll(root / "docs/architecture.md");
  const std::vector<Row> rows = ParseTable(markdown);
  std::set<std::string> names;
  for (const Row& row : rows) names.insert(row.name);
  EXPECT_EQ(names, (std::set<std::string>{"platform", "rules", "common",
                                          "dictionary", "bundle", "messages",
                                          "top", "plus", "tool"}));
  for (const std::string& problem : Crossings(root, markdown)) {
    ADD_FAILURE() << problem;
  }
  for (const std::string& problem : RoomCrossings(root, markdown)) {
    ADD_FAILURE() << problem;
  }
}

// A small tree with the faults the check is for: a side that includes
// another side, a library its row does not name, a header no row holds and a
// file outside every row.
TEST(ArchitectureIncludesTest, ACrossingIncludeIsReported) {
  ryx::test::TempTree tree;
  const std::string table =
      "| Floor | Target | Sources | May use |\n"
      "|---|---|---|---|\n"
      "| common | c | `src/common/` | the C++ library and POSIX |\n"
      "| dictionary | d | `src/dictionary/` | common, Boost.Unordered, the "
      "C++ library and POSIX |\n"
      "| messages | m | `src/messages/` | common, the C++ library and POSIX "
      "|\n";
  tree.WriteFile("src/common/lock.h", "#include <mutex>\n");
  tree.WriteFile("src/dictionary/table.h",
                 "#include <boost/unordered_map.hpp>\n#include "
                 "\"common/lock.h\"\n#include \"table_detail.h\"\n");
  tree.WriteFile("src/dictionary/table_detail.h", "");
  tree.WriteFile("src/messages/format.cpp",
                 "#include \"common/lock.h\"\n"
                 "  #  include \"dictionary/table.h\"\n"
                 "#include <boost/unordered_map.hpp>\n"
                 "#include \"generated.h\"\n");
  tree.WriteFile("src/bundle/stray.cpp", "");
  EXPECT_EQ(Crossings(tree.Path("."), table),
            (std::vector<std::string>{
                "src/messages/format.cpp:2: dictionary/table.h is dictionary, "
                "which messages may not use",
                "src/messages/format.cpp:3: boost/unordered_map.hpp is "
                "Boost.Unordered, which messages may not use",
                "src/messages/format.cpp:4: generated.h reaches nothing the "
                "table names",
                "src/bundle/stray.cpp: in no row of the table"}));
  EXPECT_EQ(Crossings(tree.Path("."), "no table here"),
            (std::vector<std::string>{"no \"May use\" table"}));
}

// A lower room of the tool that includes a higher one is reported; an
// include of its own room, a lower room or a floor of the library is not.
TEST(ArchitectureIncludesTest, AnUpwardIncludeBetweenRoomsIsReported) {
  ryx::test::TempTree tree;
  const std::string table =
      "| Room | Sources | May use |\n"
      "|---|---|---|\n"
      "| view | `tools/view/` | nothing of the tool |\n"
      "| gate | `tools/gate/` | view |\n"
      "| commands | `tools/commands/` | view, gate |\n";
  tree.WriteFile("tools/view/model.h", "#include \"rules/locale.h\"\n");
  tree.WriteFile("tools/gate/check.h",
                 "#include \"view/model.h\"\n#include \"gate/other.h\"\n"
                 "#include \"commands/run.h\"\n");
  tree.WriteFile("tools/commands/run.h", "#include \"gate/check.h\"\n");
  EXPECT_EQ(RoomCrossings(tree.Path("."), table),
            (std::vector<std::string>{
                "tools/gate/check.h:3: the room gate includes commands, which "
                "it may not use"}));
  EXPECT_EQ(RoomCrossings(tree.Path("."), "no table here"),
            (std::vector<std::string>{"no rooms table"}));
}

}  // namespace
