// SPDX-License-Identifier: Apache-2.0
// The release gate's comparison of a translated message template with its
// reference text, made with the library's own tokenizers
// (rules/message_template.h) and its own judgement of what a typed
// specification may hand to the formatter (rules/printf_conversion.h).
//
// Positional placeholders ("%0", "{1}", "%s") are compared as the set of
// numbered indices and the count of sequential ones; the first "%" or "{" of
// a text fixes its introducer, so "%%" and "{{" are text, not placeholders.
//
// A text is read as a typed template when the reference holds typed
// specifications and each of them is "%", flags, width, precision and
// length characters only, then its conversion letter ("%d", "%-8.2f:2",
// "%ld"); "%0 files" or "%1 new messages" stay positional. What a typed
// translation may do depends on the function the host calls:
//   insert-variable     the letters, left to right, are the types of the
//                       arguments in argument order; ":N" picks the value
//                       shown at that place;
//   insert-variable-va  ":N" names the argument a specification reads, the
//                       others read the arguments in turn.
// A translation is clean under a form when it reads every argument as the
// type the reference passes and reads no argument the reference does not
// pass.
#ifndef RYXLATE_TOOLS_TEMPLATE_CHECKS_H_
#define RYXLATE_TOOLS_TEMPLATE_CHECKS_H_

#include <string>
#include <string_view>
#include <vector>

#include "gate/findings.h"

namespace ryxtool {

// Which insert function a host feeds a typed template to.
enum class TypedForm { kUnknown, kInsertVariable, kInsertVariableVA };

// Parses "insert-variable" / "insert-variable-va"; false for anything else
// (`form` is then left alone).
bool ParseTypedForm(std::string_view text, TypedForm& form);

// "insert-variable", "insert-variable-va", or "unknown".
const char* TypedFormName(TypedForm form);

struct TemplateProblem {
  Severity severity;
  std::string code;  // placeholder-missing, placeholder-extra, typed-mismatch,
                     // typed-form-unknown, unsafe-conversion
  std::string message;  // names the placeholder or specification concerned
};

// Compares a translation with its reference text under the rules of the
// release gate:
//   placeholder-missing / placeholder-extra (warnings): the positional
//     placeholders differ;
//   typed-mismatch (error): under `form`, or, when `form` is kUnknown,
//     under both forms, the translation reads an argument as another type
//     or reads one the reference does not pass;
//   typed-form-unknown (warning): `form` is kUnknown and exactly one form is
//     broken; the message names it;
//   unsafe-conversion (error): a typed specification of the translation that
//     the formatter of insert-variable-va would print as it stands (not
//     reported under kInsertVariable, which formats no specification).
// Comparing a text with itself reports only its unsafe conversions. Texts are
// taken as bytes up to the first NUL. Throws only std::bad_alloc.
std::vector<TemplateProblem> CompareTemplates(std::string_view reference,
                                              std::string_view translation,
                                              TypedForm form);

// Compares the ends of a translation with those of its reference, and
// looks for what a wrong conversion of character sets leaves:
//   newline-mismatch (warning): one text starts with a line feed and the
//     other does not, or one ends with a line feed and the other does not;
//   whitespace-mismatch (warning): the run of white space (space, tab,
//     carriage return, line feed, vertical tab, form feed) at the start, or
//     at the end, differs between the texts, where newline-mismatch does
//     not already say so;
//   replacement-character (warning): the translation holds U+FFFD.
// An empty translation is not compared. Keeps no state; throws only
// std::bad_alloc.
std::vector<TemplateProblem> CompareTextEdges(std::string_view reference,
                                              std::string_view translation);

// The placeholders of a text for display, e.g. {"%0", "{1}", "%s", "%d:1"},
// in text order (used in PO "#." comments): the typed specifications with
// their ":N" when the text reads as a typed template, else the positional
// placeholders.
std::vector<std::string> ListPlaceholders(std::string_view text);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_TEMPLATE_CHECKS_H_
