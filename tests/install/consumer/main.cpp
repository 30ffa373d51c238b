// SPDX-License-Identifier: Apache-2.0
// The consumer's host: prints two texts of its bundle in French.
#include <RyXlate.h>
#include <RyXlateRef.h>

#include <cstdio>

int main() {
  const auto t = ryx::XlateRef::Adopt(CRyXlate::GetBundle("Shop", "fr"));
  if (!t) return 1;
  const char* greeting = t->Translate("Greeting");
  const char* farewell = t->Translate("Farewell");
  std::printf("%s / %s\n", greeting ? greeting : "?",
              farewell ? farewell : "?");
  return 0;
}
