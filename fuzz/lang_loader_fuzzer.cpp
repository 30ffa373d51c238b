// SPDX-License-Identifier: Apache-2.0
// Fuzzes the ".lang" loader through the construction of a dictionary
// translator: the input is cut into up to four dictionary files (the common
// and the application's file of a language, and of that language with a
// country), which a fresh translator reads; then every key, button and
// directory name that appears in the input is looked up in every form.
//
// Input: one flag byte (bit 0: use the country files, bit 1: log the
// diagnostics), then the contents of the four files separated by the
// two-byte marker "\xff\n" (a missing piece is a missing file).
//
// Checked: the attribute getters keep their contracts (getISO and getCountry
// never null), the buffer forms always NUL-terminate within `size` and agree
// with the pointer forms, and the translator goes away with its last
// reference.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "common/cpa_lock.h"
#include "dictionary/real_xlate.h"
#include "fuzz_support.h"

namespace {

using ryx::fuzz::Check;

const std::string& LanguageDir() {
  static const std::string dir = [] {
    const std::string& scratch = ryx::fuzz::ScratchDirectory();
    // Fix the dictionary base in-process instead of searching for it.
    FixDictionaryBase(scratch, scratch + "/Language");
    return scratch + "/Language";
  }();
  return dir;
}

// Splits at the marker "\xff\n".
std::vector<std::string> SplitFiles(const std::string& text) {
  std::vector<std::string> files;
  size_t start = 0;
  while (files.size() < 4) {
    size_t at = text.find("\xff\n", start);
    if (at == std::string::npos) {
      files.push_back(text.substr(start));
      break;
    }
    files.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  return files;
}

// The text after `keyword` (case-insensitive, at the start of a line after
// white space) on every line of `files` that has it, trimmed.
std::set<std::string> NamesAfter(const std::vector<std::string>& files,
                                 const char* keyword) {
  std::set<std::string> names;
  const size_t n = std::strlen(keyword);
  for (const std::string& file : files) {
    size_t start = 0;
    while (start < file.size() && names.size() < 64) {
      size_t end = file.find('\n', start);
      if (end == std::string::npos) end = file.size();
      std::string line = file.substr(start, end - start);
      start = end + 1;
      size_t b = line.find_first_not_of(" \t\r\v\f");
      if (b == std::string::npos || line.size() - b < n) continue;
      if (strncasecmp(line.c_str() + b, keyword, n) != 0) continue;
      std::string rest = line.substr(b + n);
      size_t rb = rest.find_first_not_of(" \t\r\v\f\n");
      size_t re = rest.find_last_not_of(" \t\r\v\f\n");
      names.insert(rb == std::string::npos ? std::string()
                                           : rest.substr(rb, re - rb + 1));
    }
  }
  return names;
}

void CheckBuffer(const char* buf, size_t size, const char* what) {
  Check(::strnlen(buf, size) < size, what, "buffer not NUL-terminated");
}

// Every lookup of `name` with its buffer forms at a few sizes.
void LookUp(CRyXlate* t, const std::string& name) {
  const char* key = name.c_str();
  const char* text = t->Translate(key);
  const char* label = t->ButtonTranslate(key);
  const char* dir = t->getDirectory(key);
  for (size_t size : {size_t{1}, size_t{2}, size_t{7}, size_t{8192}}) {
    std::unique_ptr<char[]> buf(new char[size]);
    bool found = t->Translate(buf.get(), size, key, "dflt");
    CheckBuffer(buf.get(), size, "Translate(buffer)");
    Check(found == (text != nullptr), "Translate forms disagree", name);
    if (found && size == 8192 && std::strlen(text) < size) {
      Check(std::strcmp(buf.get(), text) == 0, "Translate text differs", name);
    }
    found = t->ButtonTranslate(buf.get(), size, key);
    CheckBuffer(buf.get(), size, "ButtonTranslate(buffer)");
    Check(found == (label != nullptr), "ButtonTranslate forms disagree", name);
    found = t->getDirectory(buf.get(), size, key);
    CheckBuffer(buf.get(), size, "getDirectory(buffer)");
    Check(found == (dir != nullptr), "getDirectory forms disagree", name);
    t->PromptTranslate(buf.get(), size, key, nullptr);
    CheckBuffer(buf.get(), size, "PromptTranslate(buffer)");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static unsigned runs = 0;
  const std::string& languageDir = LanguageDir();
  ryx::fuzz::InputReader in(data, size);
  const uint8_t flags = in.Byte();
  const bool withCountry = flags & 1;
  g_LogFile = (flags & 2) != 0;
  // The log stays open for the process; keep its file small.
  if (++runs % 512 == 0) ::truncate((c_root + "/log/translate.log").c_str(), 0);

  const std::vector<std::string> files = SplitFiles(in.Rest());
  ryx::fuzz::EmptyDirectory(languageDir);
  static const char* const kPaths[4] = {"FZ/(Common).lang", "FZ/App.lang",
                                        "FZ-ZZ/(Common).lang",
                                        "FZ-ZZ/App.lang"};
  for (size_t i = 0; i < files.size(); ++i) {
    if (i >= 2 && !withCountry) break;
    ryx::fuzz::WriteFileOrDie(languageDir + "/" + kPaths[i], files[i]);
  }

  // A fresh translator each time: the cache would keep the last one.
  CRyXlate::FreeCache();
  const auto t = ryx::XlateRef::Adopt(
      CRyXlate_GetLanguage("App", "fz", withCountry ? "ZZ" : nullptr));
  Check(t != nullptr, "CRyXlate_GetLanguage returned null");
  Check(t->getISO() != nullptr, "getISO null");
  Check(t->getCountry() != nullptr, "getCountry null");
  (void)t->getLongName();
  (void)t->getCharSet();
  (void)t->getImageDir();
  (void)t->getDirection();
  (void)t->getPromptSuffix();
  (void)t->getApplication();

  for (const char* keyword : {"Key ", "Button ", "Directory "}) {
    for (const std::string& name : NamesAfter(files, keyword))
      LookUp(t.get(), name);
  }
  LookUp(t.get(), "");
  LookUp(t.get(), "no such key");
  CRyXlate::FreeCache();
  return 0;
}
