// SPDX-License-Identifier: Apache-2.0
// The test support's child processes get their three standard descriptors
// and nothing of the support's own: a test that counts what a program
// inherits must see only what the program under test handed on.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "support/temp_tree.h"

namespace {

using ryx::test::ChildResult;
using ryx::test::RunChild;
using ryx::test::TempTree;

// The descriptors of this process from 3 up that a program it starts
// inherits (those a test runner may have handed on to it).
std::set<int> InheritableDescriptors() {
  std::set<int> numbers;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::atoi(e.path().filename().c_str());
    const int flags = ::fcntl(fd, F_GETFD);
    if (fd > 2 && flags >= 0 && (flags & FD_CLOEXEC) == 0) numbers.insert(fd);
  }
  return numbers;
}

TEST(RunChildTest, TheChildGetsOnlyItsStandardDescriptors) {
  TempTree tree;
  std::set<int> expected = InheritableDescriptors();
  expected.insert({0, 1, 2});
  // ls lists the shell's descriptors, not its own.
  const ChildResult r =
      RunChild({"/bin/sh", "-c", "ls /proc/$$/fd; readlink /proc/$$/fd/0"}, {},
               tree.Root());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream lines(r.out);
  std::set<int> held;
  std::string line, input;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '/') {
      input = line;
    } else {
      held.insert(std::atoi(line.c_str()));
    }
  }
  EXPECT_EQ(held, expected) << r.out;
  EXPECT_EQ(input, "/dev/null");
}

}  // namespace
