// SPDX-License-Identifier: Apache-2.0
#include "gate/template_checks.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "rules/message_template.h"
#include "rules/printf_conversion.h"

namespace ryxtool {

namespace {

// The tokenizers take NUL-terminated texts.
std::string Terminated(std::string_view text) {
  // Without a NUL, find gives npos and substr keeps the whole text. With one, whatever follows
  // takes no part in the comparison.
  return std::string(text.substr(0, text.find('\0')));
}

const char* ArgumentName(ryx::TypedArgument argument) {
  // The names carry their article because they are put straight into messages such as "as an
  // integer where the reference passes a text".
  switch (argument) {
    case ryx::TypedArgument::kText:
      return "a text";
    case ryx::TypedArgument::kInteger:
      return "an integer";
    case ryx::TypedArgument::kFloating:
      return "a floating-point number";
  }
  return "a text";
}

// A specification as written, with its ":N" when it has one.
std::string Written(const ryx::TypedToken& token) {
  std::string out(token.written);
  if (token.numbered) {
    out += ':';
    // Indexes count from 0 but are written from 1, with the tenth as "0": index 0 gives ":1", 8
    // gives ":9" and 9 gives ":0".
    out += token.index == 9 ? '0' : static_cast<char>('1' + token.index);
  }
  return out;
}

// "%", then flag, width, precision and length characters only, then the
// letter: how a typed specification looks when it was meant as one.
bool LooksTyped(std::string_view spec) {
  static constexpr std::string_view kInner = "-+#0123456789.*$'hljztLq";
  // Starts after the "%" and stops before the last character, which is not checked. "%-5.2f"
  // passes, "% d" does not, since a space is not in the list; "%s" has nothing in between and
  // passes.
  for (std::size_t i = 1; i + 1 < spec.size(); ++i) {
    if (kInner.find(spec[i]) == std::string_view::npos) return false;
  }
  return true;
}

// A specification that starts "%%" formats no argument ("%%" is printed as
// "%"), although it takes its place in the count of the others.
bool ReadsNoArgument(const ryx::TypedToken& t) {
  // The size test comes first because a specification may be a lone "%".
  return t.written.size() > 1 && t.written[1] == '%';
}

// The specifications of `text`; with `reading`, only those that read an
// argument.
std::vector<ryx::TypedToken> Specifications(const std::string& text,
                                            bool reading) {
  std::vector<ryx::TypedToken> specs;
  ryx::TokenizeTypedSpecifications(text.c_str(), [&](const ryx::TypedToken& t) {
    if (t.kind != ryx::TypedToken::Kind::kSpecification) return;
    // Tokens left out do not renumber the rest: each kept token has the index the tokenizer gave
    // it, with the "%%" ones counted.
    if (!reading || !ReadsNoArgument(t)) specs.push_back(t);
  });
  return specs;
}

bool IsTyped(const std::vector<ryx::TypedToken>& specs) {
  // A text without specifications is not typed, and a single one that does not look typed makes
  // the whole text count as ordinary: "%s of %d" is typed, "%s of % d" is not.
  if (specs.empty()) return false;
  for (const ryx::TypedToken& t : specs) {
    if (!LooksTyped(t.written)) return false;
  }
  return true;
}

// The classes of the conversions of a template of value slots, in order.
std::vector<ryx::TypedArgument> SlotArguments(const std::string& text,
                                              std::vector<char>* letters) {
  // `letters` may be null. When given, it gets one letter for each class, so both lists can be
  // read with the same index.
  std::vector<ryx::TypedArgument> arguments;
  ryx::TokenizeSlotConversions(text.c_str(), [&](char letter, std::size_t) {
    // Set beforehand, so that a letter for which TypedArgumentOf sets nothing counts as a text.
    ryx::TypedArgument a = ryx::TypedArgument::kText;
    ryx::TypedArgumentOf(letter, a);
    arguments.push_back(a);
    if (letters) letters->push_back(letter);
  });
  return arguments;
}

// What is wrong with `translation` under insert-variable; "" when nothing.
std::string InsertVariableProblem(const std::string& reference,
                                  const std::string& translation) {
  const std::vector<ryx::TypedArgument> passed =
      SlotArguments(reference, nullptr);
  std::vector<char> letters;
  const std::vector<ryx::TypedArgument> read =
      SlotArguments(translation, &letters);
  // Under this form the order alone decides: the first conversion reads argument 1, the second
  // argument 2. Only the first problem is reported, and fewer conversions than the reference has
  // are no problem. For the reference "%s %d", the translation "%d %s" fails at conversion 1,
  // which reads a text as an integer.
  for (std::size_t k = 0; k < read.size(); ++k) {
    const std::string conversion = std::string("%") + letters[k];
    const std::string number = std::to_string(k + 1);
    // Has to come before the comparison of classes, which would otherwise read past the end of
    // `passed`.
    if (k >= passed.size()) {
      return "conversion " + number + " (" + conversion + ") reads argument " +
             number + ", which the reference does not pass";
    }
    if (read[k] != passed[k]) {
      return "conversion " + number + " (" + conversion + ") reads argument " +
             number + " as " + ArgumentName(read[k]) +
             " where the reference passes " + ArgumentName(passed[k]);
    }
  }
  return "";
}

// What is wrong with `translation` under insert-variable-va; "" when nothing.
// A position that the reference itself reads as several classes ("%s:1 and
// %d") may be read as any of them.
std::string InsertVariableVAProblem(
    const std::vector<ryx::TypedToken>& reference,
    const std::vector<ryx::TypedToken>& translation) {
  // Here the token's index decides, not its place in the text. For the reference "%s %d", the
  // translation "%d:2 %s:1" reads an integer at index 1 and a text at index 0, both as passed, so
  // a changed word order is fine.
  std::map<std::size_t, std::vector<ryx::TypedArgument>> passed;
  for (const ryx::TypedToken& t : reference)
    passed[t.index].push_back(t.argument);
  for (const ryx::TypedToken& t : translation) {
    const std::string number = std::to_string(t.index + 1);
    const auto it = passed.find(t.index);
    if (it == passed.end()) {
      return Written(t) + " reads argument " + number +
             ", which the reference does not pass";
    }
    const std::vector<ryx::TypedArgument>& classes = it->second;
    if (std::find(classes.begin(), classes.end(), t.argument) ==
        classes.end()) {
      // Where the reference reads the position as several classes, the message names only the
      // first.
      return Written(t) + " reads argument " + number + " as " +
             ArgumentName(t.argument) + " where the reference passes " +
             ArgumentName(classes.front());
    }
  }
  return "";
}

// The placeholders of one text. Numbered ones are kept by index, so a repeated one counts once;
// sequential ones have no number to match by, so only their count is kept, with the first spelling
// as an example for messages.
struct Positional {
  std::map<std::size_t, std::string> numbered;  // index -> first spelling
  std::size_t sequential = 0;
  std::string firstSequential;
};

Positional PositionalOf(const std::string& text) {
  Positional p;
  ryx::TokenizePositional(text.c_str(), [&](const ryx::PositionalToken& t) {
    if (t.kind != ryx::PositionalToken::Kind::kInsert) return;
    if (t.sequential) {
      // The old count is 0 just for the first sequential placeholder, so later ones do not replace
      // the example.
      if (p.sequential++ == 0) p.firstSequential = std::string(t.written);
    } else {
      // emplace leaves an index that is already there alone, which keeps its first spelling.
      p.numbered.emplace(t.index, std::string(t.written));
    }
  });
  return p;
}

void ComparePositional(const std::string& reference,
                       const std::string& translation,
                       std::vector<TemplateProblem>& problems) {
  const Positional r = PositionalOf(reference);
  const Positional t = PositionalOf(translation);
  // Numbered placeholders are compared as sets, in both directions: another order or a repetition
  // is no problem, and one number swapped for another gives both a missing and an extra one.
  for (const auto& [index, written] : r.numbered) {
    if (t.numbered.count(index) == 0) {
      problems.push_back(
          {Severity::kWarning, "placeholder-missing",
           "placeholder " + written + " of the reference is missing"});
    }
  }
  for (const auto& [index, written] : t.numbered) {
    if (r.numbered.count(index) == 0) {
      problems.push_back(
          {Severity::kWarning, "placeholder-extra",
           "placeholder " + written + " is not in the reference"});
    }
  }
  if (r.sequential != t.sequential) {
    // The example comes from the text with more placeholders. The counts differ, so that text has
    // at least one and the example was set. With 1 against 2 in the reference, the code is
    // "placeholder-missing".
    const bool fewer = t.sequential < r.sequential;
    const std::string& example = fewer ? r.firstSequential : t.firstSequential;
    problems.push_back(
        {Severity::kWarning,
         fewer ? "placeholder-missing" : "placeholder-extra",
         std::to_string(t.sequential) + " sequential placeholder" +
             (t.sequential == 1 ? "" : "s") + " where the reference has " +
             std::to_string(r.sequential) + " (such as " + example + ")"});
  }
}

}  // namespace

// "unknown" is not accepted, although TypedFormName returns it: that form stands for none having
// been named. `form` is left alone when the result is false.
bool ParseTypedForm(std::string_view text, TypedForm& form) {
  if (text == "insert-variable") {
    form = TypedForm::kInsertVariable;
    return true;
  }
  if (text == "insert-variable-va") {
    form = TypedForm::kInsertVariableVA;
    return true;
  }
  return false;
}

const char* TypedFormName(TypedForm form) {
  switch (form) {
    case TypedForm::kInsertVariable:
      return "insert-variable";
    case TypedForm::kInsertVariableVA:
      return "insert-variable-va";
    case TypedForm::kUnknown:
      return "unknown";
  }
  return "unknown";
}

std::vector<TemplateProblem> CompareTemplates(std::string_view referenceText,
                                              std::string_view translationText,
                                              TypedForm form) {
  const std::string reference = Terminated(referenceText);
  const std::string translation = Terminated(translationText);
  std::vector<TemplateProblem> problems;
  // Runs whatever the typed form is, so its warnings come first in the result, and they stand even
  // when the typed checks below do not apply.
  ComparePositional(reference, translation, problems);

  const std::vector<ryx::TypedToken> referenceSpecs =
      Specifications(reference, true);
  // The reference alone decides whether the text is a typed template. If it is not, a "%" in the
  // translation is taken as ordinary text and no typed check is made.
  if (!IsTyped(referenceSpecs)) return problems;
  const std::vector<ryx::TypedToken> translationSpecs =
      Specifications(translation, true);

  // Skipped only when the form is known to be insert-variable; an unknown form is checked too. The
  // list is made with `reading` false, so specifications that start "%%" are included.
  if (form != TypedForm::kInsertVariable) {
    for (const ryx::TypedToken& t : Specifications(translation, false)) {
      if (!ryx::internal::IsSafeSpecification(t.written)) {
        problems.push_back(
            {Severity::kError, "unsafe-conversion",
             "the specification " + std::string(t.written) +
                 " is printed as it stands instead of being formatted"});
      }
    }
  }

  // With a known form the other form's result stays empty, and the switch below does not look at
  // it.
  const std::string underA =
      form == TypedForm::kInsertVariableVA
          ? ""
          : InsertVariableProblem(reference, translation);
  const std::string underB =
      form == TypedForm::kInsertVariable
          ? ""
          : InsertVariableVAProblem(referenceSpecs, translationSpecs);
  switch (form) {
    case TypedForm::kInsertVariable:
      if (!underA.empty())
        problems.push_back({Severity::kError, "typed-mismatch", underA});
      break;
    case TypedForm::kInsertVariableVA:
      if (!underB.empty())
        problems.push_back({Severity::kError, "typed-mismatch", underB});
      break;
    case TypedForm::kUnknown:
      // Without a named form the text is judged by both: wrong under both is an error, wrong under
      // one is a warning that asks for the form, wrong under neither adds nothing.
      if (!underA.empty() && !underB.empty()) {
        problems.push_back({Severity::kError, "typed-mismatch",
                            "under insert-variable, " + underA +
                                "; under insert-variable-va, " + underB});
      } else if (!underA.empty() || !underB.empty()) {
        // Exactly one result is non-empty here, so `a` tells which form breaks, and the other can
        // be named as fine.
        const bool a = !underA.empty();
        problems.push_back({Severity::kWarning, "typed-form-unknown",
                            std::string("breaks ") +
                                (a ? "insert-variable" : "insert-variable-va") +
                                ": " + (a ? underA : underB) + "; fine under " +
                                (a ? "insert-variable-va" : "insert-variable") +
                                " (name the form with --typed-form or '# "
                                "ryxlate: typed-form=')"});
      }
      break;
  }
  return problems;
}

std::vector<std::string> ListPlaceholders(std::string_view textView) {
  const std::string text = Terminated(textView);
  std::vector<std::string> out;
  const std::vector<ryx::TypedToken> specs = Specifications(text, true);
  // The same test as for the reference in CompareTemplates, so a text is listed either by its
  // typed specifications or by its positional placeholders, never by a mix. Both lists follow the
  // text and keep repetitions; a "%%" specification is not listed, as it reads no argument.
  if (IsTyped(specs)) {
    for (const ryx::TypedToken& t : specs) out.push_back(Written(t));
    return out;
  }
  ryx::TokenizePositional(text.c_str(), [&](const ryx::PositionalToken& t) {
    if (t.kind == ryx::PositionalToken::Kind::kInsert)
      out.emplace_back(t.written);
  });
  return out;
}

namespace {

bool EdgeSpace(char c) {
  // Written out instead of calling isspace, so that the result does not depend on the C locale and
  // a byte from 0x80 up is no special case. A no-break space is not counted.
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' ||
         c == '\f';
}

std::string_view LeadingSpace(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && EdgeSpace(text[n])) ++n;
  // A text of white space alone is returned whole, here and by TrailingSpace.
  return text.substr(0, n);
}

std::string_view TrailingSpace(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && EdgeSpace(text[n - 1])) --n;
  return text.substr(n);
}

std::string Shown(std::string_view space) {
  // The word stands without quotes, which sets it apart from white space that is there: a single
  // space is shown as "' '".
  if (space.empty()) return "none";
  std::string shown = "'";
  for (char c : space) {
    switch (c) {
      case '\n':
        shown += "\\n";
        break;
      case '\t':
        shown += "\\t";
        break;
      case '\r':
        shown += "\\r";
        break;
      default:
        shown += c;
    }
  }
  return shown + "'";
}

}  // namespace

std::vector<TemplateProblem> CompareTextEdges(std::string_view reference,
                                              std::string_view translation) {
  std::vector<TemplateProblem> problems;
  // An empty translation has no edges to compare, so it gets no problem from here.
  if (translation.empty()) return problems;
  // What is found at the start and at the end is joined with "; ", so a text gives at most one
  // problem of each code.
  std::string newlines;
  std::string spaces;
  const auto add = [](std::string& to, const std::string& what) {
    to += (to.empty() ? "" : "; ") + what;
  };
  for (const bool start : {true, false}) {
    const char* where = start ? "starts" : "ends";
    const auto edge = [start](std::string_view t) {
      // front and back are undefined on an empty view, and the reference may be empty.
      return start ? (!t.empty() && t.front() == '\n')
                   : (!t.empty() && t.back() == '\n');
    };
    if (edge(reference) != edge(translation)) {
      add(newlines,
          std::string(edge(reference) ? "the reference " : "the translation ") +
              where + " with a line feed and the " +
              (edge(reference) ? "translation" : "reference") + " does not");
      // A line feed is white space too, so without this step the same difference would be reported
      // under both codes. For the reference "\nOpen" and the translation "Open", only
      // newline-mismatch is given for the start; the end is still compared.
      continue;
    }
    const std::string_view a =
        start ? LeadingSpace(reference) : TrailingSpace(reference);
    const std::string_view b =
        start ? LeadingSpace(translation) : TrailingSpace(translation);
    // An exact comparison, so one space against two differs. It also covers edges where both texts
    // have the line feed: "\n Open" against "\nOpen" is a whitespace-mismatch.
    if (a != b) {
      add(spaces, std::string("the white space the text ") + where +
                      " with differs: " + Shown(a) + " in the reference, " +
                      Shown(b) + " in the translation");
    }
  }
  if (!newlines.empty())
    problems.push_back({Severity::kWarning, "newline-mismatch", newlines});
  if (!spaces.empty())
    problems.push_back({Severity::kWarning, "whitespace-mismatch", spaces});
  // The three bytes are U+FFFD in UTF-8. They are looked for anywhere in the translation, not just
  // at its edges, and the reference is not consulted.
  if (translation.find("\xEF\xBF\xBD") != std::string_view::npos) {
    problems.push_back({Severity::kWarning, "replacement-character",
                        "the translation holds U+FFFD, the mark of a text "
                        "converted from the wrong character set"});
  }
  return problems;
}

}  // namespace ryxtool
