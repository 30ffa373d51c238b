// SPDX-License-Identifier: Apache-2.0
#include "gate/stale_texts.h"

#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "rules/ascii_case.h"
#include "rules/bundle_names.h"
#include "rules/dictionary_names.h"
#include "system/process.h"

namespace ryxtool {

namespace {

namespace fs = std::filesystem;

// Finds translations that stayed the same while their reference text changed since a git revision.
// TreeAtRevision lists the tree at that revision and writes its translation files below a
// directory, with one git child for the list and one for each file. StaleTexts reads no files: it
// takes four views, reference and locale then and now, and matches their entries by the folded
// key.
std::string Folded(std::string key) {
  for (char& c : key)
    c = static_cast<char>(ryx::AsciiLower(static_cast<unsigned char>(c)));
  return key;
}

bool IsTranslationFile(const std::string& name) {
  return ryx::AsciiEndsWith(name, ryx::kBundleSuffix) ||
         ryx::AsciiEndsWith(name, ryx::kDictionarySuffix);
}

// Runs git with `args` in `directory`; its output in `output`, else false
// with git's message (or why it could not run) in `error`.
bool Git(const std::string& git, const std::string& directory,
         std::vector<std::string> args, const std::string& scratch,
         std::string& output, std::string& error) {
  // "-C" makes git work from the tree's directory, so listed names and "./" paths are relative to
  // it, not to the top of the repository.
  args.insert(args.begin(), {git, "-C", directory});
  std::string errors;
  const ExitStatus status = RunCollectingOutput(args, {{"GIT_PAGER", "cat"}},
                                                scratch, output, errors);
  // An empty status means that git could not be run; a nonzero one means that it ran and failed.
  if (status && *status == 0) return true;
  while (!errors.empty() && (errors.back() == '\n' || errors.back() == '\r'))
    errors.pop_back();
  error = !status ? "cannot run " + git
                  : "git: " + (errors.empty() ? std::string("failed") : errors);
  return false;
}

}  // namespace

bool TreeAtRevision(const std::string& resources, const std::string& revision,
                    const std::string& into, std::string& error) {
  // A leading "-" could pass for an option, and an empty revision would turn the later
  // "REV:./name" into ":./name", which names git's index.
  if (revision.empty() || revision[0] == '-') {
    error = "'" + revision + "' names no revision";
    return false;
  }
  const std::string git = FindProgram("git");
  if (git.empty()) {
    error = "git is not found on PATH";
    return false;
  }
  const std::string scratch = into + "/.git-output";
  std::error_code ec;
  fs::create_directories(scratch, ec);
  if (ec) {
    error = "cannot create " + scratch;
    return false;
  }
  std::string names;
  // "-z" ends each name with NUL and leaves it unquoted, so names with line feeds or non-ASCII
  // bytes arrive unchanged.
  if (!Git(git, resources,
           {"ls-tree", "-r", "-z", "--name-only", "--end-of-options", revision},
           scratch, names, error)) {
    return false;
  }
  bool ok = true;
  std::size_t start = 0;
  while (ok && start < names.size()) {
    std::size_t end = names.find('\0', start);
    if (end == std::string::npos) end = names.size();
    const std::string name = names.substr(start, end - start);
    start = end + 1;
    if (!IsTranslationFile(name)) continue;
    std::string bytes;
    ok = Git(git, resources,
             {"cat-file", "blob", "--end-of-options", revision + ":./" + name},
             scratch, bytes, error);
    if (!ok) break;
    const fs::path path = fs::path(into) / name;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test below, so that a failure to flush the last bytes counts as a write
    // error too.
    out.close();
    if (ec || !out) {
      error = "cannot write " + path.string();
      ok = false;
    }
  }
  // An error in removing the scratch directory does not change the result.
  fs::remove_all(scratch, ec);
  return ok;
}

std::vector<StaleText> StaleTexts(const LocaleView& referenceBefore,
                                  const LocaleView& referenceNow,
                                  const LocaleView& before,
                                  const LocaleView& now) {
  std::vector<StaleText> stale;
  // Entries and buttons are compared in separate passes, so a button is never matched with an
  // entry of the same key.
  for (const bool buttons : {false, true}) {
    const auto entriesOf = [buttons](const LocaleView& view) {
      return &(buttons ? view.buttons : view.entries);
    };
    // By key in lower case; a view holds each key once.
    const auto index = [&](const LocaleView& view) {
      std::unordered_map<std::string, const ServedEntry*> byKey;
      for (const ServedEntry& e : *entriesOf(view))
        byKey.emplace(Folded(e.key), &e);
      return byKey;
    };
    const auto refNow = index(referenceNow);
    const auto refThen = index(referenceBefore);
    const auto then = index(before);
    const auto find = [](const auto& byKey, const std::string& key) {
      const auto it = byKey.find(key);
      return it == byKey.end() ? nullptr : it->second;
    };
    for (const ServedEntry& e : *entriesOf(now)) {
      const std::string key = Folded(e.key);
      const ServedEntry* r = find(refNow, key);
      const ServedEntry* rThen = find(refThen, key);
      const ServedEntry* t = find(then, key);
      // A reference gone from "Open" to "Open file" with "Ouvrir" both then and now is stale, with
      // "Open" as its earlier text. If the translation changed too, or one of the three other
      // views lacks the key, it is not.
      if (r != nullptr && rThen != nullptr && t != nullptr &&
          r->value != rThen->value && t->value == e.value) {
        // The pointer leads into `now`, which must outlive the result; the earlier text is a
        // string of its own.
        stale.push_back({&e, rThen->value});
      }
    }
  }
  return stale;
}

}  // namespace ryxtool
