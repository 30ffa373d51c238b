// SPDX-License-Identifier: Apache-2.0
// The library in a daemon-style host (daemon_host.cpp) that closes every
// descriptor from 3 up and opens files, readiness sets and change queues of
// its own under the freed numbers, with the kernel's comparison of open
// files (kcmp) allowed and refused: the host's objects are untouched, its
// readiness sets still deliver their edge, the log lines reach the log and
// nothing else, a system() child does not see the log, and every change of
// a dictionary file is seen by the next request.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/temp_tree.h"

namespace {

using ryx::test::ChildResult;
using ryx::test::ReadFile;
using ryx::test::RunChild;
using ryx::test::TempTree;

// With kcmp allowed or refused, and the kinds of objects shifted so that
// each kind lies under every number in one of three runs.
class HostDescriptorsTest
    : public testing::TestWithParam<std::tuple<bool, int>> {};

TEST_P(HostDescriptorsTest, TheHostsDescriptorsAreLeftAloneAndChangesSeen) {
  TempTree tree;
  const std::string dictionary = tree.WriteFile(
      "resources/FR/MyApp.lang", "Name fr\n\nKey Greeting\nValue Bonjour\n");
  const std::string bundle =
      tree.WriteFile("resources/App_fr.properties", "Greeting=Salut\n");
  tree.MakeDir("host");
  const auto [refused, shift] = GetParam();
  std::vector<std::string> argv{RYX_DAEMON_HOST_PATH, dictionary,
                                tree.Path("host"), std::to_string(shift)};
  if (refused) argv.push_back("nokcmp");
  const ChildResult r =
      RunChild(argv, {{"QALO_XLATE_ROOT", tree.Root()}}, tree.Root());
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "dict Greeting=Bonjour\n"
            "dict MissingOne=(null)\n"
            "bundle Greeting=Salut\n"
            "bundle MissingOne=(null)\n"
            // The host has gone daemon.
            "dict Greeting=Bonjour\n"
            "dict MissingTwo=(null)\n"
            "bundle MissingTwo=(null)\n"
            "dict Greeting=Bonsoir\n"
            "dict Greeting=Salut\n"
            "dict Greeting=Coucou!\n"
            "dict MissingThree=(null)\n"
            "host: untouched\n");
  EXPECT_EQ(ReadFile(tree.Path("log/translate.log")),
            "FR (MyApp) key not found: MissingOne\n" + bundle +
                " key not found: MissingOne\n"
                "FR (MyApp) key not found: MissingTwo\n" +
                bundle +
                " key not found: MissingTwo\n"
                "FR (MyApp) key not found: MissingThree\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostDescriptorsTest,
    testing::Combine(testing::Bool(), testing::Values(0, 1, 2)),
    [](const testing::TestParamInfo<HostDescriptorsTest::ParamType>& param) {
      return std::string(std::get<0>(param.param) ? "KcmpRefused"
                                                  : "KcmpAllowed") +
             "_Shift" + std::to_string(std::get<1>(param.param));
    });

}  // namespace
