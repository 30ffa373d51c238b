// SPDX-License-Identifier: Apache-2.0
// Fuzzes the checks of the release gate: two texts cut from the input are
// compared as reference and translation under each typed form and their
// placeholders listed, and the rest of the input is checked as a
// ".properties" and as a ".lang" file.
//
// Checked: a text compared with itself has no problem but unsafe
// conversions; every problem and finding has a code and a message; a finding
// of a file names that file and a line no later than one past its last line
// (a ".lang" entry left open is reported there); the index of the file's
// entries finds what a plain search ignoring ASCII case finds.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gate/file_checks.h"
#include "gate/template_checks.h"
#include "rules/ascii_case.h"

namespace {

using ryx::fuzz::Check;
using ryxtool::TypedForm;

void CheckTemplates(const std::string& reference,
                    const std::string& translation) {
  for (const TypedForm form : {TypedForm::kUnknown, TypedForm::kInsertVariable,
                               TypedForm::kInsertVariableVA}) {
    for (const ryxtool::TemplateProblem& p :
         ryxtool::CompareTemplates(reference, translation, form)) {
      Check(!p.code.empty() && !p.message.empty(),
            "problem without code or message");
    }
    for (const ryxtool::TemplateProblem& p :
         ryxtool::CompareTemplates(reference, reference, form)) {
      Check(p.code == "unsafe-conversion", "a text differs from itself",
            p.code.c_str());
    }
  }
  ryxtool::ListPlaceholders(translation);
}

void CheckFile(const std::string& path, const std::string& content, bool lang) {
  ryx::fuzz::WriteFileOrDie(path, content);
  std::vector<ryxtool::Finding> findings;
  const ryxtool::FileCheck check =
      lang ? ryxtool::CheckLangFile(path, findings)
           : ryxtool::CheckPropertiesFile(path, findings);
  Check(check.read, "the file was not read");
  const auto lines = static_cast<unsigned long>(
                         std::count(content.begin(), content.end(), '\n')) +
                     1;
  for (const ryxtool::Finding& f : findings) {
    Check(f.file == path, "a finding names another file");
    Check(!f.code.empty() && !f.message.empty(),
          "finding without code or message");
    Check(f.line <= lines + 1, "a finding past the end of the file",
          f.code.c_str());
  }
  // The model's index on keys agrees with a plain search ignoring ASCII
  // case: one entry per key and kind, found under every spelling it has.
  const std::vector<ryxtool::FileEntry>& entries = check.contents.Entries();
  for (const ryxtool::FileEntry& e : entries) {
    std::size_t same = 0;
    for (const ryxtool::FileEntry& o : entries)
      same += o.kind == e.kind && ryx::AsciiEquals(o.key, e.key) ? 1 : 0;
    Check(same == 1, "a key has two entries", e.key.c_str());
    Check(check.contents.Find(e.key, e.kind) == &e &&
              check.contents.Find(e.lastSpelling, e.kind) == &e,
          "the index misses a key", e.key.c_str());
    Check(!e.lines.empty() && std::is_sorted(e.lines.begin(), e.lines.end()) &&
              e.WinningLine() <= e.lastLine && e.lastLine <= lines + 1,
          "an entry's lines are out of order", e.key.c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ryx::fuzz::DiscardStandardError();
  ryx::fuzz::InputReader input(data, size);
  const std::string reference = input.Piece('\n');
  const std::string translation = input.Piece('\n');
  CheckTemplates(reference, translation);

  static const std::string directory = ryx::fuzz::ScratchDirectory();
  const std::string content(reinterpret_cast<const char*>(data), size);
  CheckFile(directory + "/Gate_xx.properties", content, false);
  CheckFile(directory + "/Gate.lang", content, true);
  return 0;
}
