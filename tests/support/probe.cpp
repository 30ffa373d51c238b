// The probe: a small host linked against the real libRyXlate.so, used by the
// tests that run the library in a child process laid out in a temporary tree.
//
// It runs the commands given as arguments, separated by "--", and prints one
// line per answer:
//   root                          g_root=..., g_XlateRoot=...
//   bundle APP LOCALE KEY...      CRyXlate::GetBundle, then each key's text
//   lang APP LANG COUNTRY KEY...  CRyXlate::GetLanguage ("-" passes null)
//   dict APP LANG COUNTRY KEY...  CRyXlate_GetLanguage ("-" passes null)
//   setres DIR                    CRyXlate::SetResourceDirectory
//   logoff                        g_LogFile = false
//   freecache                     CRyXlate::FreeCache
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "common/resource_root.h"

namespace {

const char* Arg(const std::string& a) { return a == "-" ? nullptr : a.c_str(); }

const char* Show(const char* text) { return text ? text : "(null)"; }

// Prints what `t` answers and gives its reference back.
void PrintTranslator(CRyXlate* t, const std::vector<std::string>& keys,
                     std::size_t first) {
  const auto held = ryx::XlateRef::Adopt(t);
  if (t == nullptr) {
    std::printf("translator=(null)\n");
    return;
  }
  std::printf("translator app=%s iso=%s country=%s inc=%lld\n",
              Show(t->getApplication()), Show(t->getISO()),
              Show(t->getCountry()), static_cast<long long>(t->getInc()));
  for (std::size_t i = first; i < keys.size(); ++i) {
    std::printf("%s=%s\n", keys[i].c_str(), Show(t->Translate(keys[i].c_str())));
  }
}

int Run(const std::vector<std::string>& c) {
  if (c.empty()) return 0;
  const std::string& name = c[0];
  if (name == "root") {
    std::printf("g_root=%s\ng_XlateRoot=%s\n", g_root.c_str(), g_XlateRoot.c_str());
  } else if (name == "bundle" && c.size() >= 3) {
    PrintTranslator(CRyXlate::GetBundle(Arg(c[1]), c[2].c_str()), c, 3);
  } else if (name == "lang" && c.size() >= 4) {
    PrintTranslator(CRyXlate::GetLanguage(Arg(c[1]), Arg(c[2]), Arg(c[3])), c, 4);
  } else if (name == "dict" && c.size() >= 4) {
    PrintTranslator(CRyXlate_GetLanguage(c[1].c_str(), c[2].c_str(), Arg(c[3])),
                    c, 4);
  } else if (name == "setres" && c.size() == 2) {
    std::printf("setres=%d\n", CRyXlate::SetResourceDirectory(c[1].c_str()) ? 1 : 0);
  } else if (name == "logoff") {
    g_LogFile = false;
  } else if (name == "freecache") {
    CRyXlate::FreeCache();
  } else {
    std::fprintf(stderr, "probe: bad command %s\n", name.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> command;
  for (int i = 1; i <= argc; ++i) {
    if (i == argc || std::strcmp(argv[i], "--") == 0) {
      if (int status = Run(command)) return status;
      command.clear();
    } else {
      command.push_back(argv[i]);
    }
  }
  std::fflush(stdout);
  return 0;
}
