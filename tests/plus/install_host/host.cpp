// SPDX-License-Identifier: Apache-2.0
// Prints the Polish plural forms of "files" for 1, 3 and 5, and a key that
// only the default bundle has, as a host of the installed library sees them.
#include <RyXlatePlus.h>

#include <cstdio>

int main() {
  const ryx::FallbackTranslator f("Host", "pl-PL");
  for (long long n : {1, 3, 5}) {
    std::printf("%lld: %s\n", n, f.FormatPlural("files", n, {"x"}).c_str());
  }
  std::printf("%s <- %s\n", f.Translate("Title"),
              f.Explain("Title").Describe().c_str());
  return 0;
}
