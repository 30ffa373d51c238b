// SPDX-License-Identifier: Apache-2.0
// How the tool writes, as a process on real files: output that cannot be
// written fails the command and leaves the old file whole; import takes
// turns with other imports and keeps an edit made while it works; links,
// owner, group and mode of a replaced file stay.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using ryx::test::ChildResult;
using ryx::test::ReadFile;
using ryx::test::RunChild;
using ryx::test::TempTree;
using ryx::test::ToolRunner;

// Runs the tool on real files and then looks at the exit code, the messages, the target's content
// and any temporary files left over. Plain runs go through ToolRunner; redirections, limits and
// parallel processes need /bin/sh, which gets the tool's path as $0, or a direct fork. To act in
// the middle of an import, a test holds it with an environment variable that names a file, waits
// for the temporary file to appear, acts, and lets the import go on by creating the named file.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The doubled backslashes put a literal \n inside the quoted header strings, as the PO format has
// it, while the single ones end the lines. The empty line closes the header entry before the first
// message.
std::string Po(const std::string& language, const std::string& messages) {
  return "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: App\\n\"\n"
         "\"Language: " +
         language +
         "\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" + messages;
}

// The key travels as the message context. The texts are inserted without escaping, so they must
// not contain quotes or backslashes.
std::string Message(const std::string& key, const std::string& source,
                    const std::string& target) {
  return "msgctxt \"" + key + "\"\nmsgid \"" + source + "\"\nmsgstr \"" +
         target + "\"\n\n";
}

// A bundle application with a French file, and a Java-style file to convert.
void WriteBundleTree(TempTree& tree, const std::string& dir = "res") {
  // Later tests compare whole files against these values: an import of A alone must leave "B=y"
  // behind.
  tree.WriteFile(dir + "/App.properties", "A=a\nB=b\n");
  tree.WriteFile(dir + "/App_fr.properties", "A=x\nB=y\n");
  tree.WriteFile("in.properties", "k=v\n");
}

// The names in `dir` that start with a dot: temporary files left behind.
std::vector<std::string> Hidden(const std::string& dir) {
  std::vector<std::string> names;
  // The iterator skips "." and "..", so an empty result really means that no dot file is there. A
  // missing directory throws.
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name[0] == '.') names.push_back(name);
  }
  return names;
}

// Runs the tool with its standard output sent to `out`.
ChildResult RunWithStdout(const TempTree& tree, const ToolRunner& tool,
                          const std::string& out,
                          const std::vector<std::string>& args) {
  // After -c and the script, the shell takes the next word as $0 and the rest as "$@". exec puts
  // the tool in the shell's place, so the exit code is the tool's own. `out` goes into the script
  // unquoted and must be a plain path.
  std::vector<std::string> argv = {"/bin/sh", "-c",
                                   "exec \"$0\" \"$@\" >" + out, tool.Path()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunChild(argv, {}, tree.Path("."));
}

TEST(ToolWritingTest, OutputThatCannotBeWrittenFailsTheCommand) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteBundleTree(tree);
  tree.WriteFile("res/App_de.properties", "A=x\nZ=only here\n");
  tree.WriteFile("translate.log",
                 "[ERR ] 2027-01-01 res/App_fr.properties key not found: K\n");
  tree.WriteFile("show.cpp", "void f() { t->Translate(\"A\"); }\n");
  const std::vector<std::string> get = {"get", "--resources", "res",
                                        "App", "fr",          "A"};
  struct Case {
    std::vector<std::string> args;
    bool toStdout;  // else the command writes "/dev/full" itself
  };
  // Opening /dev/full works and writing to it fails for lack of space. Rows marked true reach it
  // through the redirection, so there the tool sees only a standard output that fails.
  const std::vector<Case> cases = {
      {{"export", "--resources", "res", "--format", "po", "-o", "/dev/full",
        "App", "fr"},
       false},
      {{"export", "--resources", "res", "--format", "xliff", "-o", "/dev/full",
        "App", "fr"},
       false},
      {{"export", "--resources", "res", "--format", "pot", "-o", "-", "App"},
       true},
      {{"convert", "--from", "java-properties", "in.properties", "/dev/full"},
       false},
      {{"convert", "--from", "java-properties", "in.properties"}, true},
      {get, true},
      {{"dump", "--resources", "res", "App", "fr"}, true},
      {{"stats", "--resources", "res"}, true},
      {{"stats", "--resources", "res", "--html", "-"}, true},
      {{"extract", "--resources", "res", "--pot", "-", "App", "show.cpp"},
       true},
      {{"check", "--resources", "res"}, true},
      {{"log", "translate.log"}, true},
      {{"--help"}, true},
  };
  for (const Case& c : cases) {
    const ChildResult r = c.toStdout
                              ? RunWithStdout(tree, tool, "/dev/full", c.args)
                              : tool.Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args[0] << " " << c.args.back() << r.err;
    // Said once, by the command or at the end.
    const std::size_t said = r.err.find("cannot write");
    EXPECT_NE(said, std::string::npos) << c.args[0] << r.err;
    // The search goes on just behind the first hit, so a second report of the same failure is
    // caught.
    EXPECT_EQ(r.err.find("cannot write", said + 1), std::string::npos)
        << c.args[0] << r.err;
  }
  // The same commands with somewhere to write succeed.
  EXPECT_EQ(RunWithStdout(tree, tool, "/dev/null", get).exitCode, 0);
}

// A small tmpfs on a directory, in a mount namespace of this process alone,
// unmounted when it goes (so that the tree below can be removed).
class PrivateTmpfs {
 public:
  explicit PrivateTmpfs(const std::string& dir) : m_Dir(dir) {
    // The order matters: a new mount namespace, then private propagation so that nothing spreads
    // to the namespace it was copied from, then the mount. The chain stops at the first failure,
    // which leaves that call's errno for the message. Child processes inherit the namespace, so
    // the tool sees the tmpfs as well.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k") != 0) {
      m_Why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    }
  }
  ~PrivateTmpfs() {
    // Unmounts only what the constructor mounted. Detaching works even while a file on it is still
    // open.
    if (m_Why.empty()) ::umount2(m_Dir.c_str(), MNT_DETACH);
  }
  // A copy would unmount the same directory a second time.
  PrivateTmpfs(const PrivateTmpfs&) = delete;
  PrivateTmpfs& operator=(const PrivateTmpfs&) = delete;

  // Empty when it is mounted, else why not.
  const std::string& Why() const { return m_Why; }

 private:
  std::string m_Dir;
  // Also serves as the state: empty means that the destructor has something to unmount.
  std::string m_Why;
};

// Fills the file system of `dir` to its last byte.
void Fill(const std::string& dir) {
  const int fd =
      ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  // A fatal assertion in a helper returns from the helper alone; the calling test goes on.
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'x');
  // Whole blocks are written until one fails, and the loop after it uses up what is left byte by
  // byte.
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

TEST(ToolWritingTest, AFullDiskFailsTheCommandAndLeavesTheOldFile) {
  TempTree tree;
  ToolRunner tool(tree);
  const std::string full = tree.MakeDir("full");
  // Declared after the tree and therefore destroyed before it, so the unmount comes before the
  // tree is removed.
  const PrivateTmpfs mounted(full);
  if (!mounted.Why().empty()) GTEST_SKIP() << mounted.Why();
  // Only the application lies on the small file system. The helper puts in.properties at the
  // tree's root, where the disk is not full.
  WriteBundleTree(tree, "full/res");
  const std::string longText(8192, 'n');
  tree.WriteFile("fr.po", Po("fr", Message("A", "a", longText)));
  // The files each command replaces, made while there is room.
  ASSERT_EQ(tool.Run({"pseudo", "--resources", "full/res", "App"}).exitCode, 0);
  tree.WriteFile("full/App_fr.po", "old po\n");
  tree.WriteFile("full/App_fr.xlf", "old xliff\n");
  tree.WriteFile("full/out.properties", "old=1\n");
  // Has to come after all the preparation, because from here on nothing more fits.
  Fill(full);

  struct Case {
    std::vector<std::string> args;
    std::string file;  // below "full"
  };
  // Where "-o" names the directory "full", the tool picks the file name itself, and the second
  // member says which one is expected.
  const std::vector<Case> cases = {
      {{"export", "--resources", "full/res", "--format", "po", "-o", "full",
        "App", "fr"},
       "App_fr.po"},
      {{"export", "--resources", "full/res", "--format", "xliff", "-o", "full",
        "App", "fr"},
       "App_fr.xlf"},
      {{"convert", "--from", "java-properties", "in.properties",
        "full/out.properties"},
       "out.properties"},
      {{"pseudo", "--resources", "full/res", "--expand", "400", "App"},
       "res/App_qps.properties"},
      {{"import", "--resources", "full/res", "--format", "po", "App", "fr",
        "fr.po"},
       "res/App_fr.properties"},
  };
  for (const Case& c : cases) {
    const std::string path = tree.Path("full/" + c.file);
    const std::string before = ReadFile(path);
    // With an empty old file the comparison below would also pass for a target that was cut to
    // nothing.
    ASSERT_FALSE(before.empty()) << c.file;
    const ChildResult r = tool.Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.file << r.out << r.err;
    EXPECT_TRUE(Contains(r.err, "No space left")) << c.file << r.err;
    EXPECT_EQ(ReadFile(path), before) << c.file;
  }
  // Both directories are checked because the targets lie in both: exports and the conversion in
  // "full", pseudo and import in "full/res".
  EXPECT_TRUE(Hidden(full).empty());
  EXPECT_TRUE(Hidden(full + "/res").empty());
}

TEST(ToolWritingTest, AFileSizeLimitFailsTheWriteAndLeavesTheOldFile) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteBundleTree(tree);
  std::string big;
  // The lines add up to 46890 bytes. The limit of 8 blocks set below is 4096 or 8192 bytes,
  // depending on the shell's block size, so the output cannot fit.
  for (int i = 0; i < 4000; ++i) big += "k" + std::to_string(i) + "=value\n";
  tree.WriteFile("big.properties", big);
  tree.WriteFile("out.properties", "old=1\n");
  const ChildResult r =
      RunChild({"/bin/sh", "-c",
                "ulimit -f 8; exec \"$0\" convert --from java-properties "
                "big.properties out.properties",
                tool.Path()},
               {}, tree.Path("."));
  // Crossing the limit raises SIGXFSZ, which by default kills the process. An ordinary exit with 2
  // and the error's text shows that the tool saw a failed write instead.
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_TRUE(Contains(r.err, "File too large")) << r.err;
  EXPECT_EQ(ReadFile(tree.Path("out.properties")), "old=1\n");
  EXPECT_TRUE(Hidden(tree.Path(".")).empty());
}

TEST(ToolWritingTest, ATargetNameNearTheLongestAllowedIsWritten) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteBundleTree(tree);
  // The name has 240 + 11 = 251 characters, and common file systems allow 255. A temporary name
  // made by adding more than four characters to it could not be created.
  const std::string name = std::string(240, 'n') + ".properties";
  const ChildResult r =
      tool.Run({"convert", "--from", "java-properties", "in.properties", name});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(tree.Path(name)), "k=v\n");
  EXPECT_TRUE(Hidden(tree.Path(".")).empty());
}

TEST(ToolWritingTest, APathNamingADescriptorIsWrittenThroughIt) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteBundleTree(tree);
  // Into a pipe (the runner's).
  const ChildResult piped =
      tool.Run({"export", "--resources", "res", "--format", "pot", "-o",
                "/dev/stdout", "App"});
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(piped.out.rfind("msgid \"\"\n", 0), 0u) << piped.out;
  // Into a file the shell opened to append, which keeps what it held.
  struct Case {
    std::string redirect;
    std::string out;
  };
  // Each row opens "acc" on one descriptor and names the same descriptor as the file to write.
  const std::vector<Case> cases = {{">>acc", "/dev/stdout"},
                                   {"2>>acc", "/dev/stderr"},
                                   {"5>>acc", "/dev/fd/5"}};
  for (const Case& c : cases) {
    // Written anew for each row, since the one before appended to it.
    tree.WriteFile("acc", "before\n");
    const ChildResult r =
        RunChild({"/bin/sh", "-c",
                  "exec \"$0\" convert --from java-properties in.properties " +
                      c.out + " " + c.redirect,
                  tool.Path()},
                 {}, tree.Path("."));
    EXPECT_EQ(r.exitCode, 0) << c.out << r.err;
    // Replacing or truncating the file would lose "before"; writing through the open descriptor
    // appends after it.
    EXPECT_EQ(ReadFile(tree.Path("acc")), "before\nk=v\n") << c.out;
  }
}

// "-" as the file to write is standard output for every command that takes
// one; no file of that name is made. A template there has standard output
// to itself, the findings going to standard error.
TEST(ToolWritingTest, DashAsTheFileWritesStandardOutput) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteBundleTree(tree);
  // The source uses A but not B, which gives extract a finding and thus the exit code 1 in the
  // last row.
  tree.WriteFile("show.cpp", "void f() { t->Translate(\"A\"); }\n");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;  // what standard output starts with
    std::string err;  // what standard error holds
  };
  const std::vector<Case> cases = {
      {{"export", "--resources", "res", "--format", "pot", "-o", "-", "App"},
       0,
       "msgid \"\"\n",
       ""},
      {{"stats", "--resources", "res", "--html", "-"},
       0,
       "<!DOCTYPE html>",
       ""},
      {{"extract", "--resources", "res", "--pot", "-", "App", "show.cpp"},
       1,
       "# SOME DESCRIPTIVE TITLE",
       "the key 'B' is used by no source"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const ChildResult r = tool.Run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
    // An empty string is found in any text, so this tests only the row that expects a message.
    EXPECT_TRUE(Contains(r.err, c.err)) << r.err;
    EXPECT_FALSE(Contains(r.out, "unused-key")) << r.out;
    // "-" taken as an ordinary name would have left a file in the working directory.
    EXPECT_FALSE(fs::exists(tree.Path("-")));
  }
}

TEST(ToolWritingTest, ASignalEndingAWriteLeavesNoTemporaryFile) {
  struct Case {
    int signal;
    // Decides the whole outcome: an ignored signal must leave the import to finish, the others
    // must end it.
    bool ignoredAtStart;  // as for a job in the background
  };
  const std::vector<Case> cases = {
      {SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGINT, true}};
  for (const Case& c : cases) {
    // Each case gets a fresh tree, so neither an imported value nor a "go" file carries over.
    TempTree tree;
    ToolRunner tool(tree);
    WriteBundleTree(tree);
    tree.WriteFile("a.po", Po("fr", Message("A", "a", "imported")));
    const std::string file = tree.Path("res/App_fr.properties");
    const std::string before = ReadFile(file);
    // The import holds with its temporary file written until "go" exists.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through execl or _exit, so it does not run the destructor that belongs to
    // the parent's tree.
    if (pid == 0) {
      // An ignored signal stays ignored across exec. The default is set explicitly too, because
      // the test process may itself have been started with the signal ignored.
      std::signal(c.signal, c.ignoredAtStart ? SIG_IGN : SIG_DFL);
      if (::chdir(tree.Path(".").c_str()) != 0 ||
          ::setenv("RYXLATE_DEBUG_HOLD_BEFORE_REPLACE", "go", 1) != 0)
        ::_exit(126);
      ::execl(tool.Path().c_str(), tool.Path().c_str(), "import", "--resources",
              "res", "--format", "po", "App", "fr", "a.po",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Waits for the temporary file at most 3000 times 10 ms, about 30 seconds, so a tool that
    // never writes one fails the test instead of hanging it.
    for (int i = 0; i < 3000 && Hidden(tree.Path("res")).empty(); ++i)
      ::usleep(10000);
    EXPECT_EQ(Hidden(tree.Path("res")).size(), 1u) << c.signal;
    ASSERT_EQ(::kill(pid, c.signal), 0);
    // The pause gives the signal time to do harm before "go" releases the import. In the other
    // cases "go" is not created, so only the signal can end the process.
    if (c.ignoredAtStart) {
      ::usleep(100000);
      tree.WriteFile("go", "");
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (c.ignoredAtStart) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      EXPECT_EQ(ReadFile(file), "A=imported\nB=y\n");
    } else {
      // The process must end by the signal itself, not by an exit code, so that its parent can see
      // the cause; the temporary file must be gone all the same.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
          << c.signal << " " << status;
      EXPECT_EQ(ReadFile(file), before) << c.signal;
    }
    EXPECT_TRUE(Hidden(tree.Path("res")).empty()) << c.signal;
  }
}

TEST(ToolImportTest, ConcurrentImportsKeepEveryChange) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteBundleTree(tree);
  // Two imports of one file, each changing its own key, started together.
  const std::string script =
      "\"$0\" import --resources res --format po App fr a.po >a.out 2>&1 & "
      "a=$!; "
      "\"$0\" import --resources res --format po App fr b.po >b.out 2>&1 & "
      "b=$!; wait $a; ra=$?; wait $b; echo $ra $?";
  // Whether the two imports overlap is up to the scheduler, so one round proves little.
  for (int round = 0; round < 10; ++round) {
    // New values in each round make a lost change visible: in round 3 a leftover "A=a2" would show
    // that the import of A was overwritten.
    const std::string n = std::to_string(round);
    tree.WriteFile("a.po", Po("fr", Message("A", "a", "a" + n)));
    tree.WriteFile("b.po", Po("fr", Message("B", "b", "b" + n)));
    const ChildResult r =
        RunChild({"/bin/sh", "-c", script, tool.Path()}, {}, tree.Path("."));
    // The shell prints the exit codes of both imports, the first saved before the second wait
    // replaces it.
    ASSERT_EQ(r.out, "0 0\n")
        << ReadFile(tree.Path("a.out")) << ReadFile(tree.Path("b.out"));
    ASSERT_EQ(ReadFile(tree.Path("res/App_fr.properties")),
              "A=a" + n + "\nB=b" + n + "\n")
        << "round " << round;
  }
}

// pseudo takes the lock imports take before it looks at its file: a real
// translation written there by a writer holding the lock is not replaced.
TEST(ToolPseudoTest, WaitsForAWriterHoldingTheTreeAndKeepsWhatItWrote) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteBundleTree(tree);
  // A background shell takes the lock on "res" and creates "locked"; only then is pseudo started.
  // Once pseudo reports that it is waiting, "go" lets the holder write its translation and release
  // the lock. The counters bound the waits for "go" and for the report.
  const std::string script =
      "flock res sh -c 'touch locked; i=0; until [ -e go ]; do sleep 0.01; "
      "i=$((i+1)); [ $i -lt 3000 ] || break; done; "
      "printf \"A=real\\n\" >res/App_qps.properties' & w=$!; "
      "until [ -e locked ]; do sleep 0.01; done; "
      "\"$0\" pseudo --resources res App >p.out 2>p.err & p=$!; i=0; "
      "until grep -q waiting p.err; do sleep 0.01; i=$((i+1)); "
      "[ $i -lt 3000 ] || break; done; touch go; wait $w; wait $p; echo $?";
  const ChildResult r =
      RunChild({"/bin/sh", "-c", script, tool.Path()}, {}, tree.Path("."));
  const std::string err = ReadFile(tree.Path("p.err"));
  // The refusal is the right outcome: pseudo gets the lock only after the real translation is
  // there, so it must look at the file then and not before waiting.
  EXPECT_EQ(r.out, "2\n") << err << r.err;
  EXPECT_NE(err.find("waiting for another import or pseudo into res"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("exists and is no pseudo-translation"), std::string::npos)
      << err;
  EXPECT_EQ(ReadFile(tree.Path("res/App_qps.properties")), "A=real\n");
}

TEST(ToolImportTest, AnEditMadeWhileImportingIsKept) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteBundleTree(tree);
  tree.WriteFile("a.po", Po("fr", Message("A", "a", "imported")));
  // The import holds between writing its temporary file and the rename
  // until "go" exists; meanwhile the file is changed, once in place and
  // once replaced as an editor saves.
  const std::vector<std::string> edits = {
      "printf 'C=hand\\n' >>res/App_fr.properties",
      "printf 'A=x\\nB=y\\nC=hand\\n' >res/new && mv res/new "
      "res/App_fr.properties"};
  for (const std::string& edit : edits) {
    // Both the content and the missing "go" are restored for each edit. In the first round there
    // is no "go" to remove, so the result of unlink is not looked at.
    tree.WriteFile("res/App_fr.properties", "A=x\nB=y\n");
    ::unlink(tree.Path("go").c_str());
    const std::string script =
        "RYXLATE_DEBUG_HOLD_BEFORE_REPLACE=go \"$0\" import --resources res "
        "--format po App fr a.po >out 2>&1 & p=$!; i=0; "
        "until ls -a res | grep -q '^\\.App_fr'; do "
        "  sleep 0.01; i=$((i+1)); [ $i -lt 3000 ] || break; done; " +
        edit + "; touch go; wait $p; echo $?";
    const ChildResult r =
        RunChild({"/bin/sh", "-c", script, tool.Path()}, {}, tree.Path("."));
    EXPECT_EQ(r.out, "0\n") << ReadFile(tree.Path("out")) << r.err;
    // The result holds the import's A and the edit's C together, so keeping only one side's
    // version of the file is not enough.
    EXPECT_EQ(ReadFile(tree.Path("res/App_fr.properties")),
              "A=imported\nB=y\nC=hand\n")
        << edit;
    EXPECT_TRUE(Hidden(tree.Path("res")).empty());
  }
}

TEST(ToolImportTest, KeepsLinksOwnerGroupAndMode) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteBundleTree(tree);
  tree.WriteFile("fr.po", Po("fr", Message("A", "a", "new")));
  // The locale's file is a link (to a link) into another directory.
  tree.WriteFile("shared/fr.properties", "A=x\nB=y\n");
  const std::string file = tree.Path("res/App_fr.properties");
  // symlink fails on a name that exists, so the plain file written by the helper has to go first.
  ASSERT_EQ(::unlink(file.c_str()), 0);
  // The chain is res/App_fr.properties to shared/link to shared/fr.properties, each target
  // relative to its link's directory. The second link may be missing at this point, as symlink
  // does not check its target.
  ASSERT_EQ(::symlink("../shared/link", file.c_str()), 0);
  ASSERT_EQ(::symlink("fr.properties", tree.Path("shared/link").c_str()), 0);
  const std::string real = tree.Path("shared/fr.properties");
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  // Giving a file to another user normally takes root, so the owner and group are tested only
  // then.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(real.c_str(), 1234, 5678), 0);
  }

  const ChildResult r = tool.Run(
      {"import", "--resources", "res", "--format", "po", "App", "fr", "fr.po"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  struct stat st {};
  // lstat looks at the link itself and stat at the file behind it, so the two calls tell a kept
  // link from one replaced by a regular file.
  ASSERT_EQ(::lstat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFile(real), "A=new\nB=y\n");
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  // The mask removes the file type and keeps the permission and special bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
  }
  // The directory of the real file is searched, since that is where the file was replaced.
  EXPECT_TRUE(Hidden(tree.Path("shared")).empty());

  // convert follows a link the same way.
  ASSERT_EQ(::symlink("shared/fr.properties", tree.Path("out").c_str()), 0);
  ASSERT_EQ(
      tool.Run({"convert", "--from", "java-properties", "in.properties", "out"})
          .exitCode,
      0);
  ASSERT_EQ(::lstat(tree.Path("out").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFile(real), "k=v\n");
  // A link to nothing is not made a file of its own.
  ASSERT_EQ(::symlink("gone", tree.Path("dangling").c_str()), 0);
  const ChildResult dangling = tool.Run(
      {"convert", "--from", "java-properties", "in.properties", "dangling"});
  EXPECT_EQ(dangling.exitCode, 2);
  EXPECT_TRUE(Contains(dangling.err, "symbolic link cannot be followed"))
      << dangling.err;
  // The refusal must not create the link's target either.
  EXPECT_FALSE(fs::exists(tree.Path("gone")));
}

TEST(ToolImportTest, RefusesWhatReplacingWouldBreak) {
  struct Case {
    const char* name;
    // Returns nothing because fatal assertions need a void function. A failure in it does not stop
    // the test that calls it.
    std::function<void(TempTree&, const std::string&)> setUp;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"hard link",
       [](TempTree& tree, const std::string& file) {
         // Replacing the file by a rename would leave the second name with the old content, so the
         // two would drift apart.
         ASSERT_EQ(::link(file.c_str(), tree.Path("other").c_str()), 0);
       },
       "2 hard links"},
      {"read-only",
       [](TempTree&, const std::string& file) {
         // A rename needs write permission on the directory and not on the file, so this mode
         // alone would not stop a replacement; the tool has to look at it.
         ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
       },
       "read-only (mode 0444)"},
  };
  for (const Case& c : cases) {
    TempTree tree;
    ToolRunner tool(tree);
    WriteBundleTree(tree);
    tree.WriteFile("fr.po", Po("fr", Message("A", "a", "new")));
    const std::string file = tree.Path("res/App_fr.properties");
    c.setUp(tree, file);
    // Read after the preparation, which changes links or mode but not the content.
    const std::string before = ReadFile(file);
    const ChildResult r = tool.Run({"import", "--resources", "res", "--format",
                                    "po", "App", "fr", "fr.po"});
    EXPECT_EQ(r.exitCode, 2) << c.name << r.err;
    EXPECT_TRUE(Contains(r.err, c.message)) << c.name << r.err;
    EXPECT_EQ(ReadFile(file), before) << c.name;
    // The refusal must not leave a temporary file beside the target either.
    EXPECT_TRUE(Hidden(tree.Path("res")).empty()) << c.name;
  }
}

}  // namespace
