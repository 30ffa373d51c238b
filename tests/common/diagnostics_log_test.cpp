// The log is opened once per process; CTest runs every test case in a
// process of its own, so each case here sees a closed log at its start.
#include "common/diagnostics_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

#include "support/temp_tree.h"

namespace {

using ryx::test::ReadFile;
using ryx::test::TempTree;

TEST(DiagnosticsLogTest, FirstLineCreatesLogDirectoryAndFixesTheLocation) {
  TempTree tree;
  TempTree other;
  ASSERT_EQ(s_LogStream, nullptr);
  WriteLogLine(tree.Root(), "No \"", "FR (MyApp)", "\" files found, trying EN.");
  WriteLogLine(other.Root(), "part", 42, static_cast<const char*>(nullptr), "end");
  struct stat st;
  ASSERT_EQ(stat(tree.Path("log").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(ReadFile(tree.Path("log/translate.log")),
            "No \"FR (MyApp)\" files found, trying EN.\npart42end\n");
  EXPECT_EQ(ReadFile(other.Path("log/translate.log")), "");
}

TEST(DiagnosticsLogTest, AppendsToAnExistingLog) {
  TempTree tree;
  tree.WriteFile("log/translate.log", "earlier\n");
  WriteLogLine(tree.Root(), "later");
  EXPECT_EQ(ReadFile(tree.Path("log/translate.log")), "earlier\nlater\n");
}

TEST(DiagnosticsLogTest, LogDirectoryThatCannotBeMadeGivesFileInTheRoot) {
  TempTree tree;
  tree.WriteFile("log", "a file where the directory would go");
  WriteLogLine(tree.Root(), "line");
  EXPECT_EQ(ReadFile(tree.Path("translate.log")), "line\n");
}

TEST(DiagnosticsLogTest, FileThatCannotBeOpenedGivesStandardOutputForGood) {
  TempTree tree;
  tree.WriteFile("log", "not a directory");
  tree.MakeDir("translate.log");  // a directory cannot be opened for writing
  testing::internal::CaptureStdout();
  WriteLogLine(tree.Root(), "first");
  WriteLogLine(tree.Root(), "second");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "first\nsecond\n");
  EXPECT_EQ(s_LogStream, &std::cout);
}

TEST(DiagnosticsLogTest, EmptyDirectoryMeansCurrentDirectory) {
  TempTree tree;
  const std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(tree.Root());
  WriteLogLine("", "here");
  std::filesystem::current_path(previous);
  EXPECT_EQ(ReadFile(tree.Path("log/translate.log")), "here\n");
}

TEST(DiagnosticsLogTest, ConcurrentLinesAreNeverInterleaved) {
  TempTree tree;
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&tree, t] {
      for (int i = 0; i < kLines; ++i) {
        WriteLogLine(tree.Root(), "thread ", t, " line ", i, " end");
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  const std::string log = ReadFile(tree.Path("log/translate.log"));
  std::size_t lines = 0;
  std::size_t start = 0;
  while (start < log.size()) {
    const std::size_t end = log.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    const std::string line = log.substr(start, end - start);
    EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 4), " end") << line;
    ++lines;
    start = end + 1;
  }
  EXPECT_EQ(lines, static_cast<std::size_t>(kThreads * kLines));
}

}  // namespace
