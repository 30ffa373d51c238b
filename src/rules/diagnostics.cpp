// SPDX-License-Identifier: Apache-2.0
#include "rules/diagnostics.h"

namespace ryx {

// Maps each kind to a string literal, so the returned view stays valid for the whole program and
// callers may keep it.
std::string_view DiagnosticCode(DiagnosticKind kind) {
  switch (kind) {
    case DiagnosticKind::kPropertiesCannotOpen:
      return "properties-cannot-open";
    case DiagnosticKind::kPropertiesNotUtf8:
      return "properties-not-utf8";
    case DiagnosticKind::kPropertiesNoSeparator:
      return "properties-no-separator";
    case DiagnosticKind::kLangIllegalHeader:
      return "lang-illegal-header";
    case DiagnosticKind::kLangUnrecognizedText:
      return "lang-unrecognized-text";
    case DiagnosticKind::kLangStrayContinuation:
      return "lang-stray-continuation";
    case DiagnosticKind::kLangValueWithoutKey:
      return "lang-value-without-key";
    case DiagnosticKind::kLangKeyWithoutValue:
      return "lang-key-without-value";
    case DiagnosticKind::kLangDifferingCharset:
      return "lang-differing-charset";
  }
  // Reached only by a value that is no enumerator, such as a cast integer. Without a default
  // label, compilers can warn when a new kind lacks a case.
  return "unknown";
}

}  // namespace ryx
