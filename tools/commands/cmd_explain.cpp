// SPDX-License-Identifier: Apache-2.0
// ryxlate explain and ryxlate dump: what serves a request, and everything it
// holds.
#include <cstdio>
#include <string>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "cli/commands.h"
#include "rules/dictionary_names.h"
#include "view/answer.h"
#include "view/file_contents.h"

namespace ryxtool {

namespace {

std::string Quoted(const std::string& text) {
  return "\"" + Escaped(text) + "\"";
}

// " line N", and the later lines when the key was defined again there (the
// last definition gives the text).
std::string Lines(const FileEntry& e) {
  std::string out = " line " + std::to_string(e.line);
  if (e.replacedAt.empty()) return out;
  out += " (defined again at line";
  if (e.replacedAt.size() > 1) out += "s";
  for (std::size_t i = 0; i < e.replacedAt.size(); ++i) {
    out += (i ? ", " : " ") + std::to_string(e.replacedAt[i]);
  }
  return out + ", whose text wins)";
}

// The argument check shared by explain and dump; returns -1 to go on.
int Prepare(const char* command, const Args& args, const ToolContext& context,
            std::size_t minArgs, std::size_t maxArgs, ParsedArgs& p) {
  p = ParseArgs(args, {"--resources"});
  if (!p.error.empty()) return UsageError(command, p.error);
  if (p.help) {
    std::fputs(HelpText(command), stdout);
    return kExitFine;
  }
  if (p.positional.size() < minArgs || p.positional.size() > maxArgs) {
    return UsageError(command, minArgs == maxArgs
                                   ? "needs APP and LOCALE"
                                   : "needs APP, LOCALE and at most one KEY");
  }
  if (p.positional[0].empty()) {
    return UsageError(command, "the application name is empty");
  }
  if (p.hasResources && !context.resourcesGiven) {
    return RerunWithResources(command, p.resources, p.positional);
  }
  if (!context.resourcesGiven)
    return RerunWithFoundResources(command, p.positional);
  return -1;
}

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

void PrintDictionary(const Answer& a) {
  std::printf("Dictionary files for %s:\n",
              ryx::DictionaryDirectory(
                  ryx::DictionaryUpperCase(a.language.c_str()),
                  ryx::DictionaryUpperCase(a.requestedCountry.c_str()))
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
  for (const DictionaryFile& f : a.readFiles) {
    if (!f.exists) continue;
    LangContents contents;
    if (!ReadLangFile(f.path, contents)) continue;
    const FileEntry* e = FindEntry(contents.texts, key);
    if (e != nullptr && e->value == text) {
      source = f.displayName + Lines(*e);
    }
  }
  return source;
}

std::string BundleSource(const Setup& s, const Answer& a,
                         const std::string& key) {
  if (a.bundleFile.empty()) return "";
  std::vector<FileEntry> entries;
  ReadPropertiesFile(s.resourceDir + "/" + a.bundleFile, entries);
  const FileEntry* e = FindEntry(entries, key);
  return a.bundleFile + (e ? Lines(*e) : "");
}

}  // namespace

int RunExplain(const Args& args, const ToolContext& context) {
  ParsedArgs p;
  if (int done = Prepare("explain", args, context, 2, 3, p); done >= 0)
    return done;
  const std::string& app = p.positional[0];
  const std::string& locale = p.positional[1];
  const ryx::XlateRef t =
      ryx::XlateRef::Adopt(CRyXlate::GetBundle(app.c_str(), locale.c_str()));
  if (!t) {
    return UsageError("explain",
                      "the library gave no translator for '" + app + "'");
  }
  const Setup setup = DescribeSetup(context);
  const Answer a = DescribeAnswer(setup, app, locale, t.get());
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
    if (setup.haveResources) std::printf("No bundle serves the request.\n");
    PrintDictionary(a);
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
    std::printf(", serial %lld\n", static_cast<long long>(t->getInc()));
  }
  if (!a.bundleNote.empty()) std::printf("  note: %s\n", a.bundleNote.c_str());

  int status = kExitFine;
  if (p.positional.size() == 3) {
    const std::string& key = p.positional[2];
    if (const char* text = t->Translate(key.c_str())) {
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

int RunDump(const Args& args, const ToolContext& context) {
  ParsedArgs p;
  if (int done = Prepare("dump", args, context, 2, 2, p); done >= 0)
    return done;
  const std::string& app = p.positional[0];
  const std::string& locale = p.positional[1];
  ryx::XlateRef t =
      ryx::XlateRef::Adopt(CRyXlate::GetBundle(app.c_str(), locale.c_str()));
  if (!t) {
    return UsageError("dump",
                      "the library gave no translator for '" + app + "'");
  }
  const Setup setup = DescribeSetup(context);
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
    if (const std::string hint = NoResourcesHint(context); !hint.empty())
      std::fprintf(stderr, "ryxlate dump: %s\n", hint.c_str());
    return kExitProblems;
  }
  return kExitFine;
}

}  // namespace ryxtool
