// SPDX-License-Identifier: Apache-2.0
// ryxlate dump: every key of the file(s) that serve a request, with the
// texts the library answers.
#include <cstdio>
#include <string>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "cli/commands.h"
#include "commands/library_request.h"
#include "rules/log_text.h"
#include "view/answer.h"
#include "view/file_contents.h"

namespace ryxtool {

namespace {

// Takes the list of keys from the files but the texts from the library's translator, so what is
// printed is what a lookup answers, even where a file's own value differs.
int RunDump(const Invocation& in) {
  const Args& args = in.Arguments();
  if (args.size() != 2) return UsageError("dump", "needs APP and LOCALE");
  LookedUp lookedUp;
  // A result of zero or more is a finished exit status to return as it is; a negative one means
  // that the request was served and `lookedUp` is filled.
  if (int done = PutRequest(in, lookedUp); done >= 0) return done;
  const std::string& app = args[0];
  const std::string& locale = args[1];
  ryx::XlateRef t = std::move(lookedUp.translator);
  const Setup& setup = lookedUp.setup;
  const Answer& a = lookedUp.answer;
  // The keys of the file(s), spelled as first read: later dictionary files
  // add keys to those of the earlier ones.
  FileContents keys;
  bool anyFile = false;
  if (a.isBundle) {
    anyFile = !a.bundleFile.empty() &&
              ReadPropertiesFile(setup.resourceDir + "/" + a.bundleFile, keys);
  } else {
    for (const DictionaryFile& f : a.readFiles) {
      FileContents contents;
      // A file that is listed but missing, or present but unreadable, is passed over and does not
      // count as serving the request.
      if (!f.exists || !ReadLangFile(f.path, contents)) continue;
      anyFile = true;
      for (const FileEntry& e : contents.Entries()) {
        // The value is left empty because only the key and its kind are used below.
        keys.Define(e.kind, e.key, "", e.FirstLine(), e.lastLine, e.valueEnd,
                    e.lineCut);
      }
    }
  }
  // Two passes over the same entries put the texts first and the buttons after them.
  for (const EntryKind kind : {EntryKind::kKey, EntryKind::kButton}) {
    for (const FileEntry& e : keys.Entries()) {
      if (e.kind != kind) continue;
      const bool button = kind == EntryKind::kButton;
      const char* text = button ? t->ButtonTranslate(e.key.c_str())
                                : t->Translate(e.key.c_str());
      if (text == nullptr) continue;
      std::printf("%s%s=%s\n", button ? "[button] " : "",
                  ryx::LogText(e.key).c_str(), ryx::LogText(text).c_str());
    }
  }
  // The printed texts are pointers got from the translator, so it is released only after the loop.
  t.reset();
  // This tests for a file, not for output: a file without keys prints nothing and still ends with
  // kExitFine.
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
