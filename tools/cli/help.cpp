// SPDX-License-Identifier: Apache-2.0
#include "cli/help.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "rules/bundle_names.h"
#include "rules/dictionary_names.h"

namespace ryxtool {

namespace {

// Lines of --help are at most this long.
constexpr std::size_t kWidth = 78;
// Option labels longer than this get their help on the lines below.
constexpr std::size_t kLongestBesideLabel = 30;

// The words of `text`, a bracketed group ("[--count N]") taken as one word
// so that wrapping never breaks it.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // Counts open brackets; a space splits words only at depth 0. "[--count N] KEY" gives the two
  // words "[--count N]" and "KEY".
  int depth = 0;
  for (char c : text) {
    if (c == ' ' && depth == 0) {
      // Runs of spaces, and spaces at the start, make no empty words.
      if (!word.empty()) words.push_back(word);
      word.clear();
      continue;
    }
    if (c == '[') ++depth;
    // A stray "]" must not take the depth below 0, or no later space would split.
    if (c == ']' && depth > 0) --depth;
    word += c;
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// `text` wrapped after `first` (already on the line) with the following
// lines indented by `indent` spaces; ends with a newline.
std::string Wrapped(const std::string& first, const std::string& text,
                    std::size_t indent) {
  std::string out = first;
  std::size_t column = first.size();
  bool lineEmpty = true;  // nothing of `text` on the line yet
  for (const std::string& word : Words(text)) {
    // The 1 is the space before the word: at column 70 a word of 7 letters still fits (78), one of
    // 8 goes to the next line. A word too long for any line is not broken; lineEmpty keeps it from
    // leaving a blank line before it.
    if (!lineEmpty && column + 1 + word.size() > kWidth) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    lineEmpty = false;
  }
  return out + "\n";
}

std::string Label(const OptionSpec& o) {
  return o.value == nullptr ? o.name : std::string(o.name) + " " + o.value;
}

std::string OptionsBlock(const std::vector<OptionSpec>& options) {
  // Finds the widest label that may share a line with its help. Longer ones are left out, so that
  // a single long label does not push every help text to the right.
  std::size_t labelWidth = 0;
  for (const OptionSpec& o : options) {
    const std::size_t n = Label(o).size();
    if (n <= kLongestBesideLabel) labelWidth = std::max(labelWidth, n);
  }
  // Two spaces before the label and two after it: with a widest label of 15, help starts at column
  // 19.
  const std::size_t column = 2 + labelWidth + 2;
  std::string out;
  for (const OptionSpec& o : options) {
    const std::string label = "  " + Label(o);
    // The label already holds its two leading spaces, so this is true exactly when the bare label
    // is no wider than labelWidth. The padding then brings the first line to the column where the
    // wrapped lines start.
    if (label.size() + 2 <= column) {
      out += Wrapped(label + std::string(column - label.size(), ' '), o.help,
                     column);
    } else {
      out += label + "\n";
      // A label that is too wide stands alone; its help starts on the next line, in the same
      // column as the others.
      out += Wrapped(std::string(column, ' '), o.help, column);
    }
  }
  return out;
}

// Ends `text` with exactly one newline ("" stays "").
std::string Paragraph(const char* text) {
  // A null text is treated like an empty one, so a command may leave its text out.
  std::string out = text == nullptr ? "" : text;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out.empty() ? out : out + "\n";
}

}  // namespace

std::string OverviewHelp(const std::vector<const Command*>& commands) {
  // The longest name sets the column of the summaries. As no name is longer than width, the
  // subtraction below cannot wrap around: with a width of 7, a name of 3 letters is followed by 6
  // spaces.
  std::size_t width = 0;
  for (const Command* c : commands)
    width = std::max(width, std::strlen(c->name));
  std::string out =
      "usage: ryxlate COMMAND [ARG...]\n"
      "\n"
      "Commands for developers and translators of the programs that use\n"
      "libRyXlate:\n";
  for (const Command* c : commands) {
    out += "  " + std::string(c->name) +
           std::string(width + 2 - std::strlen(c->name), ' ') + c->summary +
           "\n";
  }
  out +=
      "\n"
      "ryxlate COMMAND --help tells more; ryxlate --version prints the\n"
      "tool's version and the library's banner.\n"
      "Exit codes: 0 fine, 1 problems found, 2 usage or I/O error.\n";
  return out;
}

std::string CommandHelp(const Command& command) {
  std::string out;
  const std::string name = command.name;
  for (std::size_t i = 0; i < command.forms.size(); ++i) {
    // Both beginnings are 15 characters long, so the forms line up under each other. A form that
    // wraps continues under its own first word, at column 19 for a name of 3 letters.
    const std::string head =
        (i == 0 ? "usage: ryxlate " : "       ryxlate ") + name;
    out += Wrapped(head + " ", command.forms[i], head.size() + 1);
  }
  for (const std::string& part :
       {Paragraph(command.about),
        command.options.empty() ? std::string() : OptionsBlock(command.options),
        Paragraph(command.closing)}) {
    // The blank line belongs to the part after it, so a missing part leaves no double gap.
    if (!part.empty()) out += "\n" + part;
  }
  return out;
}

std::vector<std::string> UsageLines(
    const std::vector<const Command*>& commands) {
  std::vector<std::string> lines;
  for (const Command* c : commands) {
    for (const char* form : c->forms) {
      // One line for each form, neither wrapped nor aligned, unlike the usage in CommandHelp.
      lines.push_back("ryxlate " + std::string(c->name) + " " + form);
    }
  }
  return lines;
}

namespace {

// The shell commands that offer an option's value (the word is in $cur).
std::string ValueAction(const OptionSpec& o) {
  // The text returned is shell code and also a key: BashCompletion compares these strings to see
  // whether two options complete alike. It uses $cur, which _ryxlate_value sets from its third
  // argument.
  switch (o.completion) {
    case ValueCompletion::kDirectory:
      return "mapfile -t COMPREPLY < <(compgen -d -- \"$cur\")";
    case ValueCompletion::kFile:
      return "mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
             "      compopt -o filenames 2>/dev/null";
    case ValueCompletion::kWords:
      return "mapfile -t COMPREPLY < <(compgen -W \"" + std::string(o.words) +
             "\" -- \"$cur\")";
    case ValueCompletion::kNothing:
      break;
  }
  // Not empty on purpose: the option still gets an arm in _ryxlate_value, which then returns 0.
  // Without that arm the script would go on and offer the command's arguments in place of the
  // value.
  return ": # free text: nothing to offer";
}

std::string ArgumentAction(ArgumentCompletion a) {
  // These actions run inside _ryxlate_arguments, where the word to complete is $2.
  switch (a) {
    case ArgumentCompletion::kFiles:
      return "mapfile -t COMPREPLY < <(compgen -f -- \"$2\")\n"
             "      compopt -o filenames 2>/dev/null";
    case ArgumentCompletion::kCheckedFiles:
      return "_ryxlate_files \"$2\"";
    case ArgumentCompletion::kNothing:
      break;
  }
  // Empty means no arm at all; the script then offers nothing for the command's arguments.
  return "";
}

// Keys in the order first seen, each with its case patterns.
class CaseArms {
 public:
  void Add(const std::string& action, const std::string& pattern) {
    auto it = m_Index.find(action);
    if (it == m_Index.end()) {
      // The new arm's index is its place at the end of m_Arms, so it must be taken before the
      // push_back below.
      it = m_Index.emplace(action, m_Arms.size()).first;
      m_Arms.push_back({action, {}});
    }
    auto& patterns = m_Arms[it->second].second;
    // Several commands can add the same pattern for a shared option; it is kept once.
    if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end())
      patterns.push_back(pattern);
  }
  // "    PATTERN | PATTERN)\n      ACTION\n      ;;\n" for each arm.
  std::string Text() const {
    std::string out;
    for (const auto& [action, patterns] : m_Arms) {
      std::string head = "    ";
      for (std::size_t i = 0; i < patterns.size(); ++i)
        head += (i ? " | " : "") + patterns[i];
      out += head + ")\n      " + action + "\n      ;;\n";
    }
    return out;
  }

 private:
  // Maps an action to its place in m_Arms. The map alone would sort the arms by their text; the
  // vector keeps them in the order added, so the script follows the order of the commands.
  std::map<std::string, std::size_t> m_Index;
  std::vector<std::pair<std::string, std::vector<std::string>>> m_Arms;
};

}  // namespace

std::string BashCompletion(const std::vector<const Command*>& commands) {
  std::string names;
  for (const Command* c : commands) names += std::string(c->name) + " ";
  // "help" is added by hand here, and its arguments get their own arm below.
  names += "help";

  CaseArms options;
  for (const Command* c : commands) {
    std::string list;
    for (const OptionSpec& o : c->options) list += std::string(o.name) + " ";
    // The option list is the key, so commands with the same options in the same order share one
    // arm, "A | B)".
    options.Add("echo \"" + list + "--help\"", c->name);
  }

  // An option whose value every command completes alike is matched by its
  // name alone.
  std::map<std::string, std::set<std::string>> actionsOf;
  // A first pass over all commands: whether an option completes alike everywhere must be known
  // before the first pattern is written. The set holds one entry when all its actions are the same
  // text.
  for (const Command* c : commands) {
    for (const OptionSpec& o : c->options) {
      if (o.value != nullptr) actionsOf[o.name].insert(ValueAction(o));
    }
  }
  CaseArms values;
  for (const Command* c : commands) {
    for (const OptionSpec& o : c->options) {
      if (o.value == nullptr) continue;
      const bool alike = actionsOf[o.name].size() == 1;
      // The script matches "COMMAND OPTION". If alike, the pattern is *" --resources", where the
      // star stands for any command; otherwise the command's name is part of the pattern, as in
      // "NAME --resources".
      values.Add(ValueAction(o),
                 alike ? "*\" " + std::string(o.name) + "\""
                       : "\"" + std::string(c->name) + " " + o.name + "\"");
    }
  }

  CaseArms arguments;
  for (const Command* c : commands) {
    const std::string action = ArgumentAction(c->arguments);
    if (!action.empty()) arguments.Add(action, c->name);
  }
  // Command names are offered only for the word right after "help", which is word 2 of the line.
  arguments.Add(
      "((COMP_CWORD == 2)) &&\n"
      "        mapfile -t COMPREPLY < <(compgen -W \"$_ryxlate_commands\" -- "
      "\"$2\")",
      "help");

  // The raw strings need the "sh" delimiter because the script itself contains )" in places. In
  // the script, the search for "--" comes first, since no later word is an option, and values come
  // before options, so that the word after "--resources" completes as a directory. Both file
  // suffixes lose their first character, the dot, because the pattern already has "*." before the
  // group. That @(...) pattern needs extglob, so the user's setting is saved, switched on and
  // restored.
  return R"sh(# SPDX-License-Identifier: Apache-2.0
# bash completion for ryxlate: commands, each command's options, the values
# of options, and the files that commands read. Made by "ryxlate __completion"
# from the commands' own declarations (tools/commands/cmd_*.cpp); a test keeps
# this file equal to what the tool makes.

_ryxlate_commands=")sh" +
         names + R"sh("

# The options of command $1.
_ryxlate_options() {
  case "$1" in
)sh" + options.Text() +
         R"sh(    *)
      echo "--help"
      ;;
  esac
}

# Offers the value of option $2 of command $1 (the word $3); false when the
# option takes no value.
_ryxlate_value() {
  local cur=$3
  case "$1 $2" in
)sh" + values.Text() +
         R"sh(    *)
      return 1
      ;;
  esac
  return 0
}

# Offers the arguments of command $1 (the word $2).
_ryxlate_arguments() {
  case "$1" in
)sh" + arguments.Text() +
         R"sh(  esac
  return 0
}

_ryxlate() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=""
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()

  if ((COMP_CWORD == 1)); then
    mapfile -t COMPREPLY < <(compgen -W "$_ryxlate_commands --help --version" -- "$cur")
    return 0
  fi
  local command=${COMP_WORDS[1]}

  # After "--" every word is an argument.
  local i
  for ((i = 2; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == -- ]]; then
      _ryxlate_arguments "$command" "$cur"
      return 0
    fi
  done

  _ryxlate_value "$command" "$prev" "$cur" && return 0
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_ryxlate_options "$command")" -- "$cur")
    return 0
  fi
  _ryxlate_arguments "$command" "$cur"
}

# Files that check reads: dictionary and bundle files, every file once
# --as names the kind, and directories to descend into.
_ryxlate_files() {
  local word extglob
  for word in "${COMP_WORDS[@]}"; do
    if [[ $word == --as ]]; then
      mapfile -t COMPREPLY < <(compgen -f -- "$1")
      compopt -o filenames 2>/dev/null
      return 0
    fi
  done
  extglob=$(shopt -p extglob)
  shopt -s extglob
  mapfile -t COMPREPLY < <(compgen -f -X '!*.@()sh" +
         std::string(ryx::kDictionarySuffix.substr(1)) + "|" +
         std::string(ryx::kBundleSuffix.substr(1)) +
         R"sh()' -- "$1"; compgen -d -- "$1")
  eval "$extglob"
  compopt -o filenames 2>/dev/null
  return 0
}

complete -F _ryxlate ryxlate
)sh";
}

}  // namespace ryxtool
