// SPDX-License-Identifier: Apache-2.0
// The companion library's probe: a host linked against the real
// libRyXlatePlus.so and libRyXlate.so, run by the process tests in temporary
// trees. It runs the one command given as its arguments and prints:
//   chain APP LOCALE               one line per translator of the chain
//   explain APP LOCALE KEY...      KEY=text <- who answered
//   plural APP LOCALE KEY N...     KEY#N=text <- who answered
//   format APP LOCALE KEY INSERT...  the filled text
//   served APP LOCALE KEY          bundle=the text of GetBundle's translator,
//                                  first=that of the chain's first link
//   language APP LANG COUNTRY KEY  language=the text of GetLanguage's
//                                  translator ("" for no country)
//   locale                         ryx::LocaleFromEnvironment()
//   env-explain APP KEY...         as explain, for the environment's locale
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RyXlatePlus.h"
#include "RyXlateRef.h"

namespace {

const char* Show(const char* text) { return text != nullptr ? text : "(null)"; }

void PrintAnswer(const std::string& label, const ryx::FallbackAnswer& answer) {
  std::printf("%s=%s <- %s\n", label.c_str(), Show(answer.text),
              answer.Describe().c_str());
}

int Run(const std::vector<std::string>& c) {
  if (c.empty()) return 0;
  if (c[0] == "locale") {
    std::printf("%s\n", ryx::LocaleFromEnvironment().c_str());
    return 0;
  }
  if (c[0] == "env-explain" && c.size() >= 2) {
    const ryx::FallbackTranslator f =
        ryx::FallbackTranslator::FromEnvironment(c[1].c_str());
    for (std::size_t i = 2; i < c.size(); ++i) {
      PrintAnswer(c[i], f.Explain(c[i].c_str()));
    }
    return 0;
  }
  if (c.size() < 3) {
    std::fprintf(stderr, "plus probe: %s needs APP LOCALE\n", c[0].c_str());
    return 2;
  }
  if (c[0] == "language" && c.size() == 5) {
    const ryx::XlateRef t = ryx::XlateRef::Adopt(
        CRyXlate::GetLanguage(c[1].c_str(), c[2].c_str(), c[3].c_str()));
    std::printf("language=%s\n", t ? Show(t->Translate(c[4].c_str())) : "");
    return 0;
  }
  const ryx::FallbackTranslator f(c[1].c_str(), c[2].c_str());
  if (c[0] == "served" && c.size() == 4) {
    const ryx::XlateRef t =
        ryx::XlateRef::Adopt(CRyXlate::GetBundle(c[1].c_str(), c[2].c_str()));
    std::printf("bundle=%s\n", t ? Show(t->Translate(c[3].c_str())) : "");
    const char* first =
        f.Chain().empty()
            ? nullptr
            : f.Chain().front().translator->Translate(c[3].c_str());
    std::printf("first=%s\n", Show(first));
  } else if (c[0] == "chain") {
    for (const ryx::FallbackLink& link : f.Chain()) {
      ryx::FallbackAnswer self;
      self.link = &link;
      std::printf("%s\n", self.Describe().c_str());
    }
  } else if (c[0] == "explain") {
    for (std::size_t i = 3; i < c.size(); ++i) {
      PrintAnswer(c[i], f.Explain(c[i].c_str()));
    }
  } else if (c[0] == "plural" && c.size() >= 4) {
    for (std::size_t i = 4; i < c.size(); ++i) {
      const long long n = std::strtoll(c[i].c_str(), nullptr, 10);
      PrintAnswer(c[3] + "#" + c[i], f.ExplainPlural(c[3].c_str(), n));
    }
  } else if (c[0] == "format" && c.size() >= 4) {
    const char* key = c[3].c_str();
    const std::string text = c.size() == 4 ? f.Format(key, {})
                             : c.size() == 5
                                 ? f.Format(key, {c[4].c_str()})
                                 : f.Format(key, {c[4].c_str(), c[5].c_str()});
    std::printf("%s\n", text.c_str());
  } else {
    std::fprintf(stderr, "plus probe: bad command %s\n", c[0].c_str());
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Run(std::vector<std::string>(argv + 1, argv + argc));
  std::fflush(stdout);
  return status;
}
