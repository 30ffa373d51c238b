// SPDX-License-Identifier: Apache-2.0
// The parsing of a command's line against its declared options. Our own,
// not getopt_long: that one takes abbreviations of long options, keeps its
// state in globals and words its own messages, where the tool's messages
// are part of its interface.
#include <cstdio>
#include <stdexcept>

#include "cli/command.h"
#include "cli/help.h"

namespace ryxtool {

// Turns a command's words into options and arguments, and runs the command on the result.
// RunCommand has Parse fill m_Given and m_Arguments, then prints the help or calls the command's
// run function, which reads them through Has, Value, Values and Arguments. Option names are
// compared whole, against the command's declarations. RerunLookup passes the parsed words on to a
// child process.
const OptionSpec* Command::FindOption(std::string_view option) const {
  for (const OptionSpec& o : options) {
    if (option == o.name) return &o;
  }
  return nullptr;
}

const OptionSpec& Invocation::Declared(std::string_view option) const {
  const OptionSpec* spec = m_Command->FindOption(option);
  if (spec == nullptr) {
    throw std::logic_error("ryxlate " + std::string(name()) +
                           " declares no option " + std::string(option));
  }
  return *spec;
}

bool Invocation::Has(std::string_view option) const {
  // Called only for its check: a name the command never declared throws instead of quietly
  // answering false.
  Declared(option);
  for (const auto& given : m_Given) {
    if (given.first == option) return true;
  }
  return false;
}

const std::string* Invocation::Value(std::string_view option) const {
  Declared(option);
  // The loop does not stop at a match, so the last occurrence wins. The pointer leads into m_Given
  // and is good only while this Invocation lives unchanged.
  const std::string* last = nullptr;
  for (const auto& given : m_Given) {
    if (given.first == option) last = &given.second;
  }
  return last;
}

std::vector<std::string> Invocation::Values(std::string_view option) const {
  Declared(option);
  std::vector<std::string> values;
  for (const auto& given : m_Given) {
    if (given.first == option) values.push_back(given.second);
  }
  return values;
}

std::vector<std::string> Invocation::OptionsExcept(
    std::string_view left) const {
  std::vector<std::string> out;
  for (const auto& [option, value] : m_Given) {
    if (option == left) continue;
    out.push_back(option);
    // Parse stores declared names only, so FindOption cannot return null here. Asking the
    // declaration, not whether the value is empty, keeps a value given as "" as a word of its own.
    if (m_Command->FindOption(option)->value != nullptr) out.push_back(value);
  }
  return out;
}

bool Invocation::Parse(const std::vector<std::string>& args,
                       std::string& error) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The size test makes "" and a lone "-" arguments.
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      m_Arguments.push_back(a);
      // For "KEY --count", both words are arguments unless the command sets optionsAfterArguments;
      // then "--count" is looked up as an option.
      optionsEnded = optionsEnded || !m_Command->optionsAfterArguments;
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    // Parsing goes on after this, so an unknown option later on the line is still an error and no
    // help is printed.
    if (a == "--help" || a == "-h") {
      m_Help = true;
      continue;
    }
    // The whole word is looked up, so "--resources=DIR" is not split and counts as unknown.
    const OptionSpec* spec = m_Command->FindOption(a);
    if (spec == nullptr) {
      error = "unknown option '" + a + "'";
      return false;
    }
    if (spec->value == nullptr) {
      m_Given.emplace_back(a, "");
      continue;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return false;
    }
    // The next word is the value whatever it looks like, even "--"; the increment keeps the loop
    // from reading it again.
    m_Given.emplace_back(a, args[++i]);
  }
  return true;
}

int RunCommand(const Command& command, const std::vector<std::string>& args,
               const ToolContext& context) {
  Invocation in(command, context);
  std::string error;
  if (!in.Parse(args, error)) return UsageError(command.name, error);
  if (in.HelpAsked()) {
    const std::string text = CommandHelp(command);
    std::fputs(text.c_str(), stdout);
    return kExitFine;
  }
  return command.run(in);
}

bool RerunLookup(const Invocation& in, int& status) {
  // This stops the child from starting a child of its own.
  if (in.context().resourcesGiven) return false;
  if (const std::string* directory = in.Value("--resources")) {
    status = RerunWithResources(in.name(), *directory, in.Arguments(),
                                in.OptionsExcept("--resources"));
    return true;
  }
  status = RerunWithFoundResources(in.name(), in.Arguments(),
                                   in.OptionsExcept("--resources"));
  // On false, status holds -1 and is no exit code.
  return status >= 0;
}

}  // namespace ryxtool
