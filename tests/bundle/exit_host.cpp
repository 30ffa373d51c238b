// SPDX-License-Identifier: Apache-2.0
// A plugin-style host: its own static objects exist before it loads
// libRyXlate.so with dlopen, so the library's static objects are destroyed
// first at exit, and one of the host's destructors still uses a bundle
// translator it kept.
//
//   exit_host LIBRARY APP LOCALE KEY... [-- EXIT_KEY...]
//
// In main it gets the translator (CRyXlate::GetBundle) and prints
// "main KEY=TEXT" for each key; at exit, from a static destructor, it prints
// "exit KEY=TEXT" for each key again, then for each EXIT_KEY, asked for the
// first time. A missing key prints "(null)".
#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RyXlate.h"

namespace {

CRyXlate* g_Kept = nullptr;
std::vector<std::string>* g_Keys = nullptr;      // never freed: used at exit
std::vector<std::string>* g_ExitKeys = nullptr;  // the same

void Print(const char* when, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    const char* text = g_Kept->Translate(key.c_str());
    std::printf("%s %s=%s\n", when, key.c_str(),
                text != nullptr ? text : "(null)");
  }
  std::fflush(stdout);
}

// Constructed before main, so destroyed after the library's objects.
struct TranslateAtExit {
  ~TranslateAtExit() {
    if (g_Kept == nullptr) return;
    Print("exit", *g_Keys);
    Print("exit", *g_ExitKeys);
  }
} s_TranslateAtExit;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: exit_host LIBRARY APP LOCALE KEY...\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "dlopen: %s\n", dlerror());
    return 2;
  }
  using GetBundle = CRyXlate* (*)(const char*, const char*);
  auto getBundle = reinterpret_cast<GetBundle>(
      dlsym(library, "_ZN8CRyXlate9GetBundleEPKcS1_"));
  if (getBundle == nullptr) {
    std::fprintf(stderr, "dlsym: %s\n", dlerror());
    return 2;
  }
  char** const end = argv + argc;
  char** split = argv + 4;
  while (split != end && std::string(*split) != "--") ++split;
  g_Keys = new std::vector<std::string>(argv + 4, split);
  g_ExitKeys =
      new std::vector<std::string>(split == end ? end : split + 1, end);
  g_Kept = getBundle(argv[2], argv[3]);
  if (g_Kept == nullptr) {
    std::fprintf(stderr, "no translator\n");
    return 2;
  }
  Print("main", *g_Keys);
  return 0;  // the reference is kept for the destructor above
}
