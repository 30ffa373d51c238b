// SPDX-License-Identifier: Apache-2.0
// The commands' declarations and what is derived from them: the parsing of
// a command line, --help, the shipped bash completion and the manual page's
// synopsis.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/commands.h"
#include "cli/help.h"

namespace {

using ryxtool::Command;
using ryxtool::Commands;
using ryxtool::Invocation;
using ryxtool::ToolContext;
using Words = std::vector<std::string>;

// Checks the command parser and the texts derived from the command table. A sample command takes
// the parser through a list of lines; the later tests walk Commands() and hold each command's
// usage forms against its options and its help, and then the whole table against the bash
// completion and the manual page. Those two are read from the source tree, and the page passes
// through a small roff reader before it is compared. A file that cannot be opened reads as an
// empty string, so it shows up as a mismatch.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Fills the handler slot of the sample command; the tests parse lines for it but do not run it.
int RunNothing(const Invocation&) { return 0; }

// A null in the second place of an option makes it a flag, while a name there makes it take the
// next word as its value. "-o" is missing from the form on purpose of parsing alone: the sample is
// not in Commands(), so the usage checks do not see it.
const Command kSample = {"sample",
                         "a command to parse with",
                         {"[--flag] [--value V] ARG..."},
                         "",
                         {{"--flag", nullptr, "a flag"},
                          {"--value", "V", "takes a value"},
                          {"-o", "OUT", "a short one"}},
                         "",
                         RunNothing};

struct ParseCase {
  Words args;
  bool afterArguments;  // Command::optionsAfterArguments
  // When this is not empty, the members after it are not compared.
  const char* error;    // "" when the line is understood
  bool flag;
  const char* value;  // null when not given
  Words arguments;
};

TEST(CommandLineTest, ParsesTheDeclaredOptionsOnly) {
  // Some rules the rows pin down: the last of a repeated option wins ("1" then "2" gives "2"), a
  // value is taken even if it looks like an option, and neither a shortened name nor "--value=v"
  // is accepted.
  const ParseCase cases[] = {
      {{"--flag", "--value", "v", "a", "b"}, false, "", true, "v", {"a", "b"}},
      {{"--value", "1", "-o", "x", "--value", "2", "a"},
       false,
       "",
       false,
       "2",
       {"a"}},
      // The first argument ends the options, unless the command lets them
      // follow; "--" ends them either way, and "-" is an argument.
      {{"a", "--flag"}, false, "", false, nullptr, {"a", "--flag"}},
      {{"a", "--flag", "-", "b"}, true, "", true, nullptr, {"a", "-", "b"}},
      {{"--", "--flag", "-x"}, true, "", false, nullptr, {"--flag", "-x"}},
      {{"--value", "--flag"}, false, "", false, "--flag", {}},
      {{"--bogus", "a"}, false, "unknown option '--bogus'", false, nullptr, {}},
      {{"--fla"}, false, "unknown option '--fla'", false, nullptr, {}},
      {{"--value=v"}, false, "unknown option '--value=v'", false, nullptr, {}},
      {{"a", "--value"}, true, "--value needs a value", false, nullptr, {}},
  };
  for (const ParseCase& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "'" + a + "' ";
    SCOPED_TRACE(shown);
    // Each case changes its own copy, declared before the Invocation so that it outlives it.
    Command command = kSample;
    command.optionsAfterArguments = c.afterArguments;
    Invocation in(command, ToolContext());
    std::string error;
    const bool ok = in.Parse(c.args, error);
    EXPECT_EQ(error, c.error);
    // The result and the message have to agree: a refused line must carry a text, an understood
    // one must leave it empty.
    EXPECT_EQ(ok, *c.error == '\0');
    if (!ok) continue;
    EXPECT_EQ(in.Has("--flag"), c.flag);
    const std::string* value = in.Value("--value");
    // Presence is compared first; the condition after it keeps a mismatch from dereferencing null.
    EXPECT_EQ(value != nullptr, c.value != nullptr);
    if (value != nullptr && c.value != nullptr) {
      EXPECT_EQ(*value, c.value);
    }
    EXPECT_EQ(in.Arguments(), c.arguments);
  }
}

TEST(CommandLineTest, HelpIsAlwaysKnownAndARerunKeepsTheOtherOptions) {
  Invocation in(kSample, ToolContext());
  std::string error;
  ASSERT_TRUE(
      in.Parse({"-h", "--value", "1", "-o", "x", "--flag", "a"}, error));
  EXPECT_TRUE(in.HelpAsked());
  // Leaving out "-o" drops its value "x" as well. The argument "a" and the "-h" are not part of
  // the result either.
  EXPECT_EQ(in.OptionsExcept("-o"), (Words{"--value", "1", "--flag"}));
  // Asking for an option the command does not declare is a slip of the
  // command's code, not of the user's line.
  EXPECT_THROW(in.Has("--flags"), std::logic_error);
}

TEST(CommandTableTest, NamesAreUniqueAndEachUsageShowsExactlyItsOptions) {
  std::vector<std::string> names;
  for (const Command* c : Commands()) {
    SCOPED_TRACE(c->name);
    // Counted before the name is added, so anything but 0 means that an earlier command has the
    // same name.
    EXPECT_EQ(std::count(names.begin(), names.end(), c->name), 0);
    names.push_back(c->name);
    // The pointers are compared, so the lookup must return the table's own entry and not an equal
    // one.
    EXPECT_EQ(ryxtool::FindCommand(c->name), c);
    std::string forms;
    for (const char* form : c->forms) forms += std::string(form) + " ";
    // An option counts only at the start or after a space or "[", which keeps hyphens inside words
    // out. "[--flag] [--value V]" yields --flag and --value; a lone "-" does not match, since one
    // more character is required.
    const std::regex option("(^|[ \\[])(-[-a-z]+)");
    std::vector<std::string> shown;
    for (std::sregex_iterator it(forms.begin(), forms.end(), option), end;
         it != end; ++it) {
      shown.push_back((*it)[2]);
      EXPECT_NE(c->FindOption(shown.back()), nullptr)
          << shown.back() << " is in the usage but not declared";
    }
    // The opposite direction of the loop above: together they make the two sets equal.
    for (const ryxtool::OptionSpec& o : c->options) {
      EXPECT_NE(std::find(shown.begin(), shown.end(), o.name), shown.end())
          << o.name << " is declared but not in the usage";
    }
  }
}

TEST(CommandTableTest, HelpLinesFitAndTheUsageRejoinsToTheForms) {
  for (const Command* c : Commands()) {
    SCOPED_TRACE(c->name);
    const std::string help = ryxtool::CommandHelp(*c);
    std::istringstream lines(help);
    std::string line;
    std::string usage;
    // The usage ends at the first empty line. The width limit still applies to the lines after it.
    bool inUsage = true;
    while (std::getline(lines, line)) {
      EXPECT_LE(line.size(), 78u) << line;
      if (line.empty()) inUsage = false;
      if (!inUsage) continue;
      // A form starts with "usage: ryxlate" or "       ryxlate"; its
      // wrapped lines are indented further.
      const std::size_t start = line.find_first_not_of(' ');
      const std::string text = line.substr(start);
      if (line.rfind("usage: ", 0) == 0) {
        // Seven characters are the length of "usage: ", which begins the line here, so the indent
        // is zero.
        usage += text.substr(7);
      } else if (text.rfind("ryxlate ", 0) == 0 && start == 7) {
        // Column 7 lines up with the first form, so this is a further form and gets a line of its
        // own; deeper lines are joined to the current form with one space, undoing the wrap.
        usage += "\n" + text;
      } else {
        usage += " " + text;
      }
    }
    std::string forms;
    for (const char* form : c->forms) {
      forms += (forms.empty() ? "" : "\n") + std::string("ryxlate ") + c->name +
               " " + form;
    }
    EXPECT_EQ(usage, forms);
    for (const ryxtool::OptionSpec& o : c->options) {
      // The line break and the two spaces tie the match to the start of an option's own line; a
      // mention inside other text is not enough.
      EXPECT_NE(help.find(std::string("\n  ") + o.name), std::string::npos)
          << o.name << " has no help line";
    }
  }
}

TEST(CommandTableTest, TheShippedCompletionIsTheOneTheTableMakes) {
  // The file is read in binary, so line ends and the last newline count too.
  EXPECT_EQ(ReadFile(RYX_SOURCE_DIR "/completion/ryxlate.bash"),
            ryxtool::BashCompletion(Commands()))
      << "the commands changed: run 'ryxlate __completion > "
         "completion/ryxlate.bash'";
}

// The text that man shows for the roff of a synopsis: one line per ".br",
// with the font macros (.B, .I, .BR, .RB, .IR, .RI, ...) and the escapes
// "\-" and "\&" of the page taken away.
std::vector<std::string> RenderSynopsis(const std::string& page) {
  std::istringstream in(page);
  std::string line;
  bool inSynopsis = false;
  std::vector<std::string> out;
  std::string current;
  // Turns "\-" into "-" and drops "\&"; a backslash before anything else stays. "\-\-flag" becomes
  // "--flag".
  const auto unescape = [](std::string text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size() &&
          (text[i + 1] == '-' || text[i + 1] == '&')) {
        if (text[i + 1] == '-') plain += '-';
        ++i;
      } else {
        plain += text[i];
      }
    }
    return plain;
  };
  // Splits macro arguments at spaces outside quotes, so "a b" in quotes followed by c gives two
  // words. `any` records that a word has begun, which lets an empty pair of quotes count as an
  // argument while repeated spaces add none.
  const auto words = [](const std::string& args) {
    std::vector<std::string> list;
    std::string word;
    bool quoted = false;
    bool any = false;
    for (char c : args) {
      if (c == '"') {
        quoted = !quoted;
        any = true;
      } else if (c == ' ' && !quoted) {
        if (any) list.push_back(word);
        word.clear();
        any = false;
      } else {
        word += c;
        any = true;
      }
    }
    if (any) list.push_back(word);
    return list;
  };
  while (std::getline(in, line)) {
    if (line.rfind(".SH", 0) == 0) {
      // The next section heading ends the reading.
      if (inSynopsis) break;
      inSynopsis = line == ".SH SYNOPSIS";
      continue;
    }
    if (!inSynopsis || line.rfind(".\\\"", 0) == 0) continue;
    if (line == ".br") {
      out.push_back(current);
      current.clear();
      continue;
    }
    std::string piece;
    // An empty line has the terminating null at index 0, so it takes the other branch and adds
    // nothing.
    if (line[0] == '.') {
      const std::size_t space = line.find(' ');
      // Without a space, `space` is npos and the count is still huge, so the whole rest of the
      // line is the macro's name.
      const std::string macro = line.substr(1, space - 1);
      const std::vector<std::string> args =
          words(space == std::string::npos ? "" : line.substr(space + 1));
      // These macros switch fonts between arguments and set them without spaces: ".BR a b" shows
      // "ab", where ".B a b" shows "a b".
      const bool alternating = macro.size() == 2;  // .BR, .RI, ...
      for (std::size_t i = 0; i < args.size(); ++i)
        piece += (i && !alternating ? " " : "") + args[i];
    } else {
      piece = line;
    }
    piece = unescape(piece);
    // An empty piece brings no separating space, so a line holding only "\&" leaves the text as it
    // was.
    current += (current.empty() || piece.empty() ? "" : " ") + piece;
  }
  // The last form has no ".br" after it.
  if (!current.empty()) out.push_back(current);
  return out;
}

TEST(CommandTableTest, TheManualPageSynopsisShowsTheTable) {
  std::vector<std::string> expected = ryxtool::UsageLines(Commands());
  // This line does not come from the table, and since the lists are compared in order the page
  // must show it last.
  expected.push_back("ryxlate --version | --help | help [COMMAND]");
  EXPECT_EQ(RenderSynopsis(ReadFile(RYX_SOURCE_DIR "/docs/man/ryxlate.1")),
            expected);
}

}  // namespace
