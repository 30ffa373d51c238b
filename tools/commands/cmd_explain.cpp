// SPDX-License-Identifier: Apache-2.0
// ryxlate explain: what serves a request, and why.
#include <cstdio>
#include <string>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "cli/commands.h"
#include "commands/library_request.h"
#include "rules/dictionary_names.h"
#include "rules/log_text.h"
#include "view/answer.h"
#include "view/file_contents.h"

namespace ryxtool {

namespace {

// LogText is applied before the quotes are put around, so text from arguments and files goes
// through it on its way to the terminal.
std::string Quoted(const std::string& text) {
  return "\"" + ryx::LogText(text) + "\"";
}

// " line N", and the later lines when the key was defined again there (the
// last definition gives the text).
std::string Lines(const FileEntry& e) {
  std::string out = " line " + std::to_string(e.FirstLine());
  if (e.lines.size() == 1) return out;
  out += " (defined again at line";
  if (e.lines.size() > 2) out += "s";
  for (std::size_t i = 1; i < e.lines.size(); ++i) {
    out += (i > 1 ? ", " : " ") + std::to_string(e.lines[i]);
  }
  return out + ", whose text wins)";
}

// Prints where each directory came from. `tried` is listed only when no resource directory was
// found, as the explanation for that.
void PrintSetup(const Setup& s) {
  if (s.haveResources) {
    std::printf("Resource directory: %s\n  %s\n", s.resourceDir.c_str(),
                s.resourceHow.c_str());
  } else {
    std::printf("Resource directory: none\n  %s\n", s.resourceHow.c_str());
    for (const std::string& t : s.tried) std::printf("  tried %s\n", t.c_str());
    std::printf("  so no bundle serves any request\n");
  }
  std::printf("Dictionary base: %s\n  %s\n", s.dictionaryBase.c_str(),
              s.dictionaryHow.c_str());
}

// Lists the bundle entries of the application and then the fallback chain with its outcome.
// Without a resource directory it prints nothing, since PrintSetup has already said that no bundle
// can serve.
void PrintBundles(const Setup& s, const std::string& app, const Answer& a) {
  if (!s.haveResources) return;
  if (a.bundleEntries.empty()) {
    std::printf("Bundles of %s: none in %s\n", app.c_str(),
                s.resourceDir.c_str());
    return;
  }
  std::printf("Bundles of %s:\n", app.c_str());
  for (const BundleEntry& e : a.bundleEntries) {
    const std::string locale =
        e.locale.empty() ? "(default)" : Quoted(e.locale);
    // The order of the three cases matters. A real default file has an empty locale too, so isFile
    // must be tested first; otherwise it would be reported as having no default file. What is left
    // after the second test is an alias with a locale of its own.
    if (e.isFile) {
      std::printf("  %-12s %s\n", locale.c_str(), e.fileName.c_str());
    } else if (e.locale.empty()) {
      std::printf("  %-12s %s (no default file: the \"en\" file serves)\n",
                  locale.c_str(), e.fileName.c_str());
    } else {
      std::printf("  %-12s %s (alias of %s)\n", locale.c_str(),
                  e.fileName.c_str(), Quoted(e.fileLocale).c_str());
    }
  }
  // The chain is printed on one line in the order it is tried. Steps "de_AT", "de" and "" come out
  // as "de_AT" -> "de" -> (default), followed by the file found or "no file".
  std::printf("Locale fallback:");
  for (std::size_t i = 0; i < a.resolution.chain.size(); ++i) {
    const std::string& step = a.resolution.chain[i];
    std::printf("%s%s", i ? " -> " : " ",
                step.empty() ? "(default)" : Quoted(step).c_str());
  }
  if (a.resolution.found) {
    std::printf(": %s\n", a.resolution.entry.fileName.c_str());
  } else {
    std::printf(": no file\n");
  }
}

void PrintFiles(const std::vector<DictionaryFile>& files) {
  for (const DictionaryFile& f : files) {
    std::printf("  %-28s %s\n", f.displayName.c_str(),
                f.exists ? "present" : "missing");
  }
}

// Shows the files looked for on behalf of the request. The files actually read are listed
// separately only when the English fallback took place; the request's own list then consists of
// missing files.
void PrintDictionary(const Answer& a) {
  std::printf(
      "Dictionary files for %s:\n",
      ryx::RequestDirectory(a.language.c_str(), a.requestedCountry.c_str())
          .c_str());
  PrintFiles(a.requestedFiles);
  if (a.englishFallback) {
    std::printf("None of them exists: the library falls back to English:\n");
    PrintFiles(a.readFiles);
  }
}

// The file that supplied `text` for `key` among the files a dictionary
// translator read (the last one that defines it with this text).
std::string DictionarySource(const Answer& a, const std::string& key,
                             const std::string& text) {
  std::string source;
  // The loop has no early exit, so a later match replaces an earlier one. If three files hold A, B
  // and A for the key and the library answered A, the third is named. The comparison with `text`
  // skips a file whose value was not the one answered. When nothing matches, the empty result
  // makes RunExplain say that it could not tell.
  for (const DictionaryFile& f : a.readFiles) {
    if (!f.exists) continue;
    FileContents contents;
    if (!ReadLangFile(f.path, contents)) continue;
    const FileEntry* e = contents.Find(key);
    if (e != nullptr && e->value == text) {
      source = f.displayName + Lines(*e);
    }
  }
  return source;
}

// Names the bundle file that supplied a key. One file serves a bundle request, so unlike
// DictionarySource there is no need to compare texts. Gives an empty string when the file was not
// identified, and the bare file name when the key is not found in it.
std::string BundleSource(const Setup& s, const Answer& a,
                         const std::string& key) {
  if (a.bundleFile.empty()) return "";
  FileContents contents;
  ReadPropertiesFile(s.resourceDir + "/" + a.bundleFile, contents);
  const FileEntry* e = contents.Find(key);
  return a.bundleFile + (e ? Lines(*e) : "");
}

// Prints the explanation in the order of the lookup: request, directories, bundles, dictionary
// files if no bundle answered, the translator, and finally the key. The translator and the answer
// come from one PutRequest call, so the sections describe the same lookup.
int RunExplain(const Invocation& in) {
  const Args& args = in.Arguments();
  if (args.size() < 2 || args.size() > 3) {
    return UsageError("explain", "needs APP, LOCALE and at most one KEY");
  }
  LookedUp lookedUp;
  if (int done = PutRequest(in, lookedUp); done >= 0) return done;
  const std::string& app = args[0];
  const std::string& locale = args[1];
  // The translator is moved out into its own holder, while `setup` and `a` remain references into
  // `lookedUp`, which therefore has to stay alive to the end of the function.
  const ryx::XlateRef t = std::move(lookedUp.translator);
  const Setup& setup = lookedUp.setup;
  const Answer& a = lookedUp.answer;
  std::printf("Request: application %s, locale %s\n", Quoted(app).c_str(),
              Quoted(locale).c_str());
  PrintSetup(setup);
  PrintBundles(setup, app, a);
  if (a.isBundle) {
    std::printf("Answer: the bundle file %s\n",
                a.bundleFile.empty()
                    ? "(not identified)"
                    : (setup.resourceDir + "/" + a.bundleFile).c_str());
  } else {
    // Said only when a resource directory exists; without one, PrintSetup has already printed the
    // equivalent line.
    if (setup.haveResources) std::printf("No bundle serves the request.\n");
    PrintDictionary(a);
    // For application "shop", iso "en" and country "US" the quoted name is "shop en-US"; with an
    // empty country it is "shop en", without the hyphen.
    std::printf("Answer: the dictionary translator of %s\n",
                Quoted(a.application + " " + a.iso +
                       (a.country.empty() ? "" : "-" + a.country))
                    .c_str());
  }
  std::printf(
      "  the library's translator: application %s, language %s, country %s",
      Quoted(a.application).c_str(), Quoted(a.iso).c_str(),
      Quoted(a.country).c_str());
  if (a.isBundle) {
    std::printf(" (a bundle translator)\n");
  } else {
    // The cast makes the argument match %lld whatever integer type getInc returns.
    std::printf(", serial %lld\n", static_cast<long long>(t->getInc()));
  }
  if (!a.bundleNote.empty()) std::printf("  note: %s\n", a.bundleNote.c_str());

  // Without KEY the status stays kExitFine, whatever the sections above reported; only a key
  // without a text changes it.
  int status = kExitFine;
  if (args.size() == 3) {
    const std::string& key = args[2];
    if (const char* text = t->Translate(key.c_str())) {
      // The source is worked out by reading the files again, apart from the translator's answer,
      // which is why it can come back empty although there is a text.
      const std::string source = a.isBundle ? BundleSource(setup, a, key)
                                            : DictionarySource(a, key, text);
      std::printf(
          "Key %s: %s\n  from %s\n", Quoted(key).c_str(), Quoted(text).c_str(),
          source.empty() ? "(could not tell which file)" : source.c_str());
    } else {
      std::printf("Key %s: no text (the library answers null)\n",
                  Quoted(key).c_str());
      status = kExitProblems;
    }
  }
  return status;
}

}  // namespace

// The resources option is the shared definition that the dump command lists too, so both describe
// it in the same words.
extern const Command kExplainCommand = {
    "explain",
    "why a lookup answers what it answers",
    {"[--resources DIR] APP LOCALE [KEY]"},
    "Tells why a lookup of APP and LOCALE answers what it answers:\n"
    "where the resource directory was found and how, the bundle files\n"
    "of APP and the locale fallback chain to the file chosen, or, when\n"
    "no bundle serves, the four dictionary files tried and which\n"
    "exist; with KEY, its text and the file that supplied it.\n",
    {kLookupResourcesOption},
    "Exit 1 when KEY has no text.\n",
    RunExplain};

}  // namespace ryxtool
