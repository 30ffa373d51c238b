// SPDX-License-Identifier: Apache-2.0
// A plugin-style host of the dictionary side: its own static objects exist
// before it loads libRyXlate.so with dlopen, so the library's static objects
// are destroyed first at exit, and one of the host's destructors still looks
// texts up through CRyXlate_GetLanguage.
//
//   dictionary_exit_host LIBRARY APP LANGUAGE KEY... [-- EXIT_LANGUAGE...]
//
// In main it gets the translator of LANGUAGE and prints "main KEY=TEXT" for
// each key. At exit, from a static destructor, it prints "exit KEY=TEXT" from
// the translator it kept, then asks the entry point again for LANGUAGE and
// for each EXIT_LANGUAGE (first asked at exit) and prints "LANGUAGE KEY=TEXT"
// for each key. A missing key prints "(null)". LANGUAGE "-" asks nothing in
// main, so that the dictionary side is first used at exit.
#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RyXlate.h"

namespace {

using GetLanguage = CRyXlate* (*)(const char*, const char*, const char*);

GetLanguage g_GetLanguage = nullptr;
CRyXlate* g_Kept = nullptr;
// Never freed: used at exit.
std::string* g_App = nullptr;
std::vector<std::string>* g_Keys = nullptr;
std::vector<std::string>* g_Languages = nullptr;

void Print(const char* when, CRyXlate* xlate) {
  for (const std::string& key : *g_Keys) {
    const char* text = xlate->Translate(key.c_str());
    std::printf("%s %s=%s\n", when, key.c_str(),
                text != nullptr ? text : "(null)");
  }
  std::fflush(stdout);
}

// Constructed before main, so destroyed after the library's objects.
struct LookUpAtExit {
  ~LookUpAtExit() {
    if (g_Languages == nullptr) return;
    if (g_Kept != nullptr) Print("exit", g_Kept);
    for (const std::string& language : *g_Languages) {
      CRyXlate* xlate =
          g_GetLanguage(g_App->c_str(), language.c_str(), nullptr);
      Print(language.c_str(), xlate);
      xlate->Release();
    }
  }
} s_LookUpAtExit;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: dictionary_exit_host LIBRARY APP LANGUAGE KEY...\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "dlopen: %s\n", dlerror());
    return 2;
  }
  g_GetLanguage = reinterpret_cast<GetLanguage>(
      dlsym(library, "_Z20CRyXlate_GetLanguagePKcS0_S0_"));
  if (g_GetLanguage == nullptr) {
    std::fprintf(stderr, "dlsym: %s\n", dlerror());
    return 2;
  }
  char** const end = argv + argc;
  char** split = argv + 4;
  while (split != end && std::string(*split) != "--") ++split;
  g_App = new std::string(argv[2]);
  g_Keys = new std::vector<std::string>(argv + 4, split);
  const bool inMain = std::string(argv[3]) != "-";
  g_Languages = new std::vector<std::string>;
  if (inMain) g_Languages->push_back(argv[3]);
  if (split != end) g_Languages->insert(g_Languages->end(), split + 1, end);
  if (inMain) {
    g_Kept = g_GetLanguage(argv[2], argv[3], nullptr);
    Print("main", g_Kept);
  }
  return 0;  // the reference is kept for the destructor above
}
