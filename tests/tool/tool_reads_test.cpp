// SPDX-License-Identifier: Apache-2.0
// Every file the tool reads is open close-on-exec while it is read, so that
// a program it starts never holds one. This suite replaces read for the
// whole process and notes, at each read of a watched file, the descriptor's
// flag; the tool's modules run in this process.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/commands.h"
#include "exchange/exchange_catalogue.h"
#include "exchange/source_keys.h"
#include "exchange/xliff_exchange.h"
#include "support/temp_tree.h"

namespace {

using ryx::test::TempTree;

// The reads of files whose path ends with g_watched, and how many of them
// were of a descriptor without the close-on-exec flag.
const std::string* g_watched = nullptr;
int g_reads = 0;
int g_inheritable = 0;

void CheckRead(int fd) {
  if (g_watched == nullptr || fd < 0) return;
  char link[PATH_MAX];
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(proc.c_str(), link, sizeof link);
  if (n <= 0) return;
  const std::string path(link, static_cast<std::size_t>(n));
  if (path.size() < g_watched->size() ||
      path.compare(path.size() - g_watched->size(), std::string::npos,
                   *g_watched) != 0)
    return;
  ++g_reads;
  if ((::fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0) ++g_inheritable;
}

}  // namespace

// Exported, so that libstdc++'s streams find it before the C library's.
extern "C" __attribute__((visibility("default"))) ssize_t read(int fd,
                                                               void* buffer,
                                                               size_t size) {
  static const auto next = reinterpret_cast<ssize_t (*)(int, void*, size_t)>(
      ::dlsym(RTLD_NEXT, "read"));
  CheckRead(fd);
  return next(fd, buffer, size);
}

namespace {

struct ReadCase {
  const char* name;
  const char* watched;  // the end of the read file's path
  std::function<bool(TempTree&)> use;
};

const ReadCase kCases[] = {
    {"XliffFile", "/in.xlf",
     [](TempTree& tree) {
       tree.WriteFile(
           "in.xlf",
           "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\"><file "
           "source-language=\"en\" target-language=\"fr\" "
           "datatype=\"plaintext\" original=\"App\"><body>\n"
           "<trans-unit id=\"A\"><source>a</source><target>x</target>"
           "</trans-unit>\n</body></file></xliff>\n");
       ryxtool::ExchangeCatalogue catalogue;
       std::string error;
       return ryxtool::ReadXliffFile(tree.Path("in.xlf"), catalogue, error) &&
              catalogue.units.size() == 1;
     }},
    {"PseudoTranslationToReplace", "/App_qps.properties",
     [](TempTree& tree) {
       tree.WriteFile("res/App.properties", "A=a\n");
       tree.WriteFile("res/App_qps.properties",
                      "# Pseudo-translation of App, made by ryxlate pseudo\n");
       return ryxtool::RunCommand(ryxtool::kPseudoCommand,
                                  {"--resources", tree.Path("res"), "App"},
                                  ryxtool::ToolContext()) == 0;
     }},
    {"XgettextOutput", "/keys.pot",
     [](TempTree& tree) {
       tree.WriteFile("show.cpp", "void f() { t->Translate(\"A\"); }\n");
       std::vector<ryxtool::SourceKey> keys;
       std::string error, pot;
       return ryxtool::ExtractSourceKeys({tree.Path("show.cpp")}, keys, error,
                                         {}, &pot) &&
              pot.find("msgid \"A\"") != std::string::npos;
     }},
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ToolReadsTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ToolReadsTest, TheFileIsOpenCloseOnExecWhileRead) {
  TempTree tree;
  const std::string watched = GetParam().watched;
  g_reads = 0;
  g_inheritable = 0;
  g_watched = &watched;
  const bool done = GetParam().use(tree);
  g_watched = nullptr;
  EXPECT_TRUE(done);
  EXPECT_GT(g_reads, 0);
  EXPECT_EQ(g_inheritable, 0);
}

INSTANTIATE_TEST_SUITE_P(Reads, ToolReadsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ReadCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
