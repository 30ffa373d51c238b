// SPDX-License-Identifier: Apache-2.0
// ryxlate dump: every key of the file(s) that serve a request, with the
// texts the library answers.
#include <cstdio>
#include <string>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "cli/commands.h"
#include "view/answer.h"
#include "view/file_contents.h"

namespace ryxtool {

namespace {

int RunDump(const Invocation& in) {
  const Args& args = in.Arguments();
  if (args.size() != 2) return UsageError("dump", "needs APP and LOCALE");
  if (args[0].empty()) {
    return UsageError("dump", "the application name is empty");
  }
  if (int status = 0; RerunLookup(in, status)) return status;
  const std::string& app = args[0];
  const std::string& locale = args[1];
  ryx::XlateRef t =
      ryx::XlateRef::Adopt(CRyXlate::GetBundle(app.c_str(), locale.c_str()));
  if (!t) {
    return UsageError("dump",
                      "the library gave no translator for '" + app + "'");
  }
  const Setup setup = DescribeSetup(in.context());
  const Answer a = DescribeAnswer(setup, app, locale, t.get());
  std::vector<FileEntry> texts;
  std::vector<FileEntry> buttons;
  bool anyFile = false;
  if (a.isBundle) {
    anyFile = !a.bundleFile.empty() &&
              ReadPropertiesFile(setup.resourceDir + "/" + a.bundleFile, texts);
  } else {
    for (const DictionaryFile& f : a.readFiles) {
      LangContents contents;
      if (!f.exists || !ReadLangFile(f.path, contents)) continue;
      anyFile = true;
      for (const FileEntry& e : contents.texts) {
        if (!FindEntry(texts, e.key)) texts.push_back(e);
      }
      for (const FileEntry& e : contents.buttons) {
        if (!FindEntry(buttons, e.key)) buttons.push_back(e);
      }
    }
  }
  for (const FileEntry& e : texts) {
    const char* text = t->Translate(e.key.c_str());
    if (text != nullptr) {
      std::printf("%s=%s\n", Escaped(e.key).c_str(), Escaped(text).c_str());
    }
  }
  for (const FileEntry& e : buttons) {
    if (const char* label = t->ButtonTranslate(e.key.c_str())) {
      std::printf("[button] %s=%s\n", Escaped(e.key).c_str(),
                  Escaped(label).c_str());
    }
  }
  t.reset();
  if (!anyFile) {
    std::fprintf(stderr, "ryxlate dump: no file serves %s in %s\n", app.c_str(),
                 locale.empty() ? "\"\"" : locale.c_str());
    const std::string hint = NoResourcesHint(in.context());
    if (!hint.empty()) std::fprintf(stderr, "ryxlate dump: %s\n", hint.c_str());
    return kExitProblems;
  }
  return kExitFine;
}

}  // namespace

extern const Command kDumpCommand = {
    "dump",
    "every key of the file(s) that serve a request",
    {"[--resources DIR] APP LOCALE"},
    "Prints KEY=TEXT for every key of the bundle file that serves APP\n"
    "in LOCALE, or of the dictionary files read for it, with the texts\n"
    "the library answers; control characters are shown as escapes\n"
    "(\\n, \\t, ...). Dictionary buttons follow as [button] NAME=LABEL.\n",
    {kLookupResourcesOption},
    "Exit 1 when the request is served by no file at all.\n",
    RunDump};

}  // namespace ryxtool
