// SPDX-License-Identifier: Apache-2.0
// What a command of the tool declares about itself (its name, summary,
// usage, options and run function), and the parsing of its command line
// against that declaration. Dispatch, --help and the bash completion are
// all derived from these declarations (commands.h, help.h).
#ifndef RYXLATE_TOOLS_CLI_COMMAND_H_
#define RYXLATE_TOOLS_CLI_COMMAND_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli.h"

namespace ryxtool {

// How the bash completion offers the value of an option.
enum class ValueCompletion {
  kNothing,    // free text (a locale, a number): nothing is offered
  kDirectory,  // a directory
  kFile,       // a file or directory
  kWords,      // one of OptionSpec::words
};

// One option of a command.
struct OptionSpec {
  const char* name;   // "--resources", "-o"
  const char* value;  // what it takes, as usage shows it ("DIR"); null for
                      // an option that takes no value
  const char* help;   // one paragraph for --help, wrapped when printed
  ValueCompletion completion = ValueCompletion::kNothing;
  const char* words = "";  // space-separated, for ValueCompletion::kWords
};

// How the bash completion offers a command's arguments.
enum class ArgumentCompletion {
  kNothing,
  kFiles,         // any file
  kCheckedFiles,  // ".lang" and ".properties" files (any file after --as)
};

class Invocation;

// A command of the tool. Each command file defines one (cmd_NAME.cpp), and
// commands.cpp lists them in the order of the overview.
struct Command {
  const char* name;
  const char* summary;             // one line of the overview
  std::vector<const char*> forms;  // the usage lines, after "ryxlate NAME "
  const char* about;               // --help's text under the usage, as is
  std::vector<OptionSpec> options;
  const char* closing;  // --help's text under the options (exit statuses)
  int (*run)(const Invocation&);
  ArgumentCompletion arguments = ArgumentCompletion::kNothing;
  // True when options may follow the arguments too (up to "--"); else the
  // first argument ends the options, so that an argument named like an
  // option (a key "--count", a source "--help.cpp") stays an argument.
  bool optionsAfterArguments = false;

  // The declared option `name`, or null.
  const OptionSpec* FindOption(std::string_view name) const;
};

// A command line parsed against a command's options.
class Invocation {
 public:
  Invocation(const Command& command, const ToolContext& context)
      : m_Command(&command), m_Context(context) {}

  const Command& command() const { return *m_Command; }
  const char* name() const { return m_Command->name; }
  const ToolContext& context() const { return m_Context; }

  // Whether the option was given. Throws std::logic_error when the command
  // declares no option `option` (a slip of the command's own code).
  bool Has(std::string_view option) const;
  // The value of the option's last occurrence, or null when it was not
  // given; throws as Has does.
  const std::string* Value(std::string_view option) const;
  // The values of every occurrence of the option, in their order; throws
  // as Has does.
  std::vector<std::string> Values(std::string_view option) const;
  // The arguments that are not options, in their order.
  const std::vector<std::string>& Arguments() const { return m_Arguments; }
  // The options given, with their values, except `left` (for a re-run).
  std::vector<std::string> OptionsExcept(std::string_view left) const;
  bool HelpAsked() const { return m_Help; }

  // Parses `args` (the words after the command's name): "--help" and "-h"
  // are always known, "--" ends the options, "-" alone is an argument.
  // False with `error` set (such as "unknown option '--x'") when they are
  // not understood.
  bool Parse(const std::vector<std::string>& args, std::string& error);

 private:
  const OptionSpec& Declared(std::string_view option) const;

  const Command* m_Command;
  ToolContext m_Context;
  bool m_Help = false;
  std::vector<std::pair<std::string, std::string>> m_Given;  // name, value
  std::vector<std::string> m_Arguments;
};

// Runs `command` on `args`: parses them, prints --help, or runs it; returns
// the exit code (kExitUsage with a message when the arguments are wrong).
int RunCommand(const Command& command, const std::vector<std::string>& args,
               const ToolContext& context);

// The "--resources DIR" of the commands that ask the library itself (get,
// explain, dump), which re-run with RerunLookup.
inline constexpr OptionSpec kLookupResourcesOption = {
    "--resources", "DIR",
    "use DIR as the resource directory, for bundles and dictionary files "
    "alike; without it, the library's own search decides (see explain)",
    ValueCompletion::kDirectory};

// Re-runs the invocation in a child with a private root, unless this
// process is that child already: one that reads `--resources DIR` (see
// RerunWithResources) when the option is given, else one that reads the
// resource directory the library's search finds (RerunWithFoundResources);
// false when there is nothing to re-run (no directory given or found).
bool RerunLookup(const Invocation& in, int& status);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_CLI_COMMAND_H_
