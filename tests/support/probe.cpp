// SPDX-License-Identifier: Apache-2.0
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
//   chdir DIR                     changes the working directory
//   umask OCTAL                   sets the file mode creation mask
//   grouping                      a global C++ locale that groups digits
//   coutexceptions                std::cout throws on a failed write
//   stdoutfull                    standard output becomes /dev/full; the
//                                 probe's own lines still reach the parent
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <locale>
#include <string>
#include <vector>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "common/resource_root.h"

namespace {

// Where the probe prints its answers.
FILE* g_Out = stdout;

// Groups digits by threes with ",", as many national locales do.
class GroupingPunct : public std::numpunct<char> {
 protected:
  char do_thousands_sep() const override { return ','; }
  std::string do_grouping() const override { return "\3"; }
};

const char* Arg(const std::string& a) { return a == "-" ? nullptr : a.c_str(); }

const char* Show(const char* text) { return text ? text : "(null)"; }

// Prints what `t` answers and gives its reference back.
void PrintTranslator(CRyXlate* t, const std::vector<std::string>& keys,
                     std::size_t first) {
  const auto held = ryx::XlateRef::Adopt(t);
  if (t == nullptr) {
    std::fprintf(g_Out, "translator=(null)\n");
    return;
  }
  std::fprintf(g_Out, "translator app=%s iso=%s country=%s inc=%lld\n",
               Show(t->getApplication()), Show(t->getISO()),
               Show(t->getCountry()), static_cast<long long>(t->getInc()));
  for (std::size_t i = first; i < keys.size(); ++i) {
    std::fprintf(g_Out, "%s=%s\n", keys[i].c_str(),
                 Show(t->Translate(keys[i].c_str())));
  }
}

int Run(const std::vector<std::string>& c) {
  if (c.empty()) return 0;
  const std::string& name = c[0];
  if (name == "root") {
    std::fprintf(g_Out, "g_root=%s\ng_XlateRoot=%s\n", g_root.c_str(),
                 g_XlateRoot.c_str());
  } else if (name == "bundle" && c.size() >= 3) {
    PrintTranslator(CRyXlate::GetBundle(Arg(c[1]), c[2].c_str()), c, 3);
  } else if (name == "lang" && c.size() >= 4) {
    PrintTranslator(CRyXlate::GetLanguage(Arg(c[1]), Arg(c[2]), Arg(c[3])), c,
                    4);
  } else if (name == "dict" && c.size() >= 4) {
    PrintTranslator(CRyXlate_GetLanguage(c[1].c_str(), c[2].c_str(), Arg(c[3])),
                    c, 4);
  } else if (name == "setres" && c.size() == 2) {
    std::fprintf(g_Out, "setres=%d\n",
                 CRyXlate::SetResourceDirectory(c[1].c_str()) ? 1 : 0);
  } else if (name == "logoff") {
    g_LogFile = false;
  } else if (name == "freecache") {
    CRyXlate::FreeCache();
  } else if (name == "chdir" && c.size() == 2) {
    if (::chdir(c[1].c_str()) != 0) return 3;
  } else if (name == "umask" && c.size() == 2) {
    ::umask(static_cast<mode_t>(std::strtol(c[1].c_str(), nullptr, 8)));
  } else if (name == "grouping") {
    std::locale::global(std::locale(std::locale::classic(), new GroupingPunct));
  } else if (name == "coutexceptions") {
    std::cout.exceptions(std::ios_base::badbit | std::ios_base::failbit);
  } else if (name == "stdoutfull") {
    std::fflush(stdout);
    const int full = ::open("/dev/full", O_WRONLY);
    const int saved = ::dup(1);
    if (full < 0 || saved < 0 || ::dup2(full, 1) < 0) return 3;
    ::close(full);
    g_Out = ::fdopen(saved, "w");
    if (g_Out == nullptr) return 3;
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
  std::fflush(g_Out);
  return 0;
}
