// SPDX-License-Identifier: Apache-2.0
// Fuzzes a whole resource tree built from one input: up to four bundle files
// (names and contents from the input) are written to an empty directory,
// scanned into a fresh catalogue, and looked up through the public entry
// points with locales from the input and a few fixed ones; every key of
// every file is then asked for in the pointer and buffer forms.
//
// Input: pieces separated by "\xff\n": a list of up to four (file name, file
// content) pairs, then the locales to look up, one per line.
//
// The catalogue is made current for the duration of one input and destroyed
// afterwards (the library itself never frees a published one), so the
// teardown of catalogues and their translators is fuzzed too. Checked: every
// lookup answers, a bundle translator belongs to the application asked for,
// buffer forms NUL-terminate and agree with the pointer forms.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "bundle/properties_xlate.h"
#include "bundle/xlate_manager.h"
#include "common/cpa_lock.h"
#include "common/resource_root.h"
#include "dictionary/real_xlate.h"
#include "fuzz_support.h"

namespace {

using ryx::fuzz::Check;

std::vector<std::string> SplitAt(const std::string& text,
                                 const std::string& marker, size_t most) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (pieces.size() + 1 < most) {
    size_t at = text.find(marker, start);
    if (at == std::string::npos) break;
    pieces.push_back(text.substr(start, at - start));
    start = at + marker.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// A usable file name: no "/" and no NUL, never "." or "..", and most of the
// time the suffix that makes it a bundle file.
std::string FileName(std::string name, bool addSuffix) {
  for (char& c : name) {
    if (c == '/' || c == '\0') c = '_';
  }
  if (name.size() > 200) name.resize(200);
  if (addSuffix) name += ".properties";
  if (name.empty() || name == "." || name == "..") name = "x.properties";
  return name;
}

// The keys of a file's "key=value" lines, as the reader would trim them.
std::vector<std::string> KeysOf(const std::string& content) {
  std::vector<std::string> keys;
  for (const std::string& line : SplitAt(content, "\n", 64)) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    size_t b = key.find_first_not_of(" \t\r\v\f");
    size_t e = key.find_last_not_of(" \t\r\v\f");
    keys.push_back(b == std::string::npos ? "" : key.substr(b, e - b + 1));
  }
  return keys;
}

void LookUp(CRyXlate* t, const std::string& key) {
  const char* text = t->Translate(key.c_str());
  for (size_t size : {size_t{1}, size_t{3}, size_t{4096}}) {
    std::unique_ptr<char[]> buf(new char[size]);
    bool found = t->Translate(buf.get(), size, key.c_str(), nullptr);
    Check(::strnlen(buf.get(), size) < size, "Translate buffer not terminated");
    Check(found == (text != nullptr), "Translate forms disagree", key);
    t->PromptTranslate(buf.get(), size, key.c_str(), "d");
    Check(::strnlen(buf.get(), size) < size,
          "PromptTranslate buffer not terminated");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ryx::fuzz::DiscardStandardError();
  static unsigned runs = 0;
  static const std::string dir = [] {
    g_LogFile = false;
    const std::string& scratch = ryx::fuzz::ScratchDirectory();
    // The bundle side logs each missing key below g_root: keep the log in
    // the scratch directory.
    g_root = scratch;
    FixDictionaryBase(scratch, scratch + "/Language");
    return scratch + "/resources";
  }();

  // The log stays open for the process; keep its file small.
  if (++runs % 512 == 0) ::truncate((dir + "/../log/translate.log").c_str(), 0);

  ryx::fuzz::InputReader in(data, size);
  const uint8_t flags = in.Byte();
  const std::vector<std::string> pieces = SplitAt(in.Rest(), "\xff\n", 9);
  ryx::fuzz::EmptyDirectory(dir);
  std::vector<std::string> apps = {"App"};
  std::vector<std::string> contents;
  for (size_t i = 0; i + 1 < pieces.size() && i < 8; i += 2) {
    const std::string name = FileName(pieces[i], (flags >> (i / 2)) & 1);
    ryx::fuzz::WriteFileOrDie(dir + "/" + name, pieces[i + 1]);
    apps.push_back(name.substr(0, name.find_first_of("_.")));
    contents.push_back(pieces[i + 1]);
  }
  std::vector<std::string> locales = {"", "en", "fr-CA", "fr_CA", "de"};
  if (pieces.size() % 2 == 1) {
    for (const std::string& l : SplitAt(pieces.back(), "\n", 8))
      locales.push_back(l);
  }

  std::unique_ptr<XlateManager> manager = BuildXlateManager(dir.c_str());
  XlateManager* previous = ExchangeXlateManager(manager.get());
  for (const std::string& app : apps) {
    for (const std::string& locale : locales) {
      const auto t = ryx::XlateRef::Adopt(
          CRyXlate::GetBundle(app.c_str(), locale.c_str()));
      if (app.empty()) {  // no translator for an empty application
        Check(t == nullptr, "GetBundle answered an empty application");
        continue;
      }
      Check(t != nullptr, "GetBundle returned null", app + " " + locale);
      if (dynamic_cast<PropertiesXlate*>(t.get()) != nullptr) {
        Check(app == t->getApplication(), "bundle of another application", app);
      }
      Check(t->getISO() != nullptr && t->getCountry() != nullptr,
            "null ISO or country");
      const ryx::XlateRef second = t;  // a second reference while it is used
      for (const std::string& content : contents) {
        for (const std::string& key : KeysOf(content))
          LookUp(second.get(), key);
      }
      LookUp(t.get(), "");
    }
  }
  PublishXlateManager(previous);
  manager.reset();
  CRyXlate::FreeCache();
  return 0;
}
