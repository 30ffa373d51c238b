// SPDX-License-Identifier: Apache-2.0
// Fuzzes the checks of the release gate: two texts cut from the input are
// compared as reference and translation under each typed form and their
// placeholders listed, and the rest of the input is checked as a
// ".properties" and as a ".lang" file.
//
// Checked: a text compared with itself has no problem but unsafe
// conversions; every problem and finding has a code and a message; a finding
// of a file names that file and a line no later than one past its last line
// (a ".lang" entry left open is reported there).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gate/file_checks.h"
#include "gate/template_checks.h"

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
