// SPDX-License-Identifier: Apache-2.0
// Fuzzes the conversion of Java-style ".properties" files: the input is one
// such file, read in both encodings and carried over into the library's
// dialect.
//
// Checked: the library's reader reads the converted file without a single
// diagnostic; every entry it reads has the key of an entry of the input and
// the text of the last entry of that key (with lone surrogates as U+FFFD and
// cut at U+0000); and it reads one entry per key that could be written,
// keys compared ignoring ASCII case.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "exchange/java_import.h"
#include "exchange/java_properties.h"
#include "exchange/properties_writing.h"
#include "exchange/text_encoding.h"
#include "fuzz_support.h"
#include "gate/findings.h"
#include "rules/ascii_case.h"
#include "view/file_contents.h"

namespace {

using ryx::fuzz::Check;

class CountDiagnostics final : public ryx::DiagnosticSink {
 public:
  void Report(const ryx::Diagnostic&) override { ++count; }
  int count = 0;
};

std::string Folded(const std::string& key) {
  std::string out = key;
  for (char& c : out)
    c = static_cast<char>(ryx::AsciiLower(static_cast<unsigned char>(c)));
  return out;
}

// The text as the conversion writes it: lone surrogates replaced, cut at NUL.
std::string Written(std::u32string text, bool& hasSurrogate) {
  hasSurrogate = false;
  for (char32_t& c : text) {
    if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
      hasSurrogate = true;
    }
  }
  text = text.substr(0, text.find(U'\0'));
  std::string out;
  Check(ryxtool::EncodeUtf8(text, out), "decoded text is not Unicode");
  return out;
}

void ConvertAndCheck(const std::string& input, ryxtool::JavaEncoding encoding) {
  std::vector<ryxtool::JavaItem> items;
  ryxtool::JavaReadError error;
  if (!ryxtool::ReadJavaProperties(input, encoding, items, error)) {
    Check(error.line >= 1 && !error.message.empty(),
          "refused without a line or a message");
    return;
  }
  std::vector<ryxtool::Finding> findings;
  const std::string dialect = ryxtool::ConvertJavaItems(items, "in", findings);

  // What the reader must give back: per folded key, the first spelling and
  // the last value of that spelling.
  std::map<std::string, std::pair<std::string, std::string>> expected;
  for (const ryxtool::JavaItem& item : items) {
    if (item.kind != ryxtool::JavaItem::Kind::kEntry) continue;
    bool keySurrogate = false;
    bool valueSurrogate = false;
    const std::string key = Written(item.key, keySurrogate);
    if (keySurrogate || item.key.find(U'\0') != std::u32string::npos ||
        !ryxtool::KeyUnwritableReason(key).empty()) {
      continue;
    }
    const std::string value = Written(item.value, valueSurrogate);
    auto found = expected.find(Folded(key));
    if (found == expected.end()) {
      expected.emplace(Folded(key), std::make_pair(key, value));
    } else if (found->second.first == key) {
      found->second.second = value;
    }
  }

  const std::string path =
      ryx::fuzz::ScratchDirectory() + "/converted.properties";
  ryx::fuzz::WriteFileOrDie(path, dialect);
  ryxtool::FileContents contents;
  CountDiagnostics diagnostics;
  Check(ryxtool::ReadPropertiesFile(path, contents, diagnostics),
        "cannot read the output");
  Check(diagnostics.count == 0, "the output has diagnostics", dialect);
  Check(contents.Entries().size() == expected.size(), "entries lost or added",
        dialect);
  for (const ryxtool::FileEntry& e : contents.Entries()) {
    const auto found = expected.find(Folded(e.key));
    Check(found != expected.end(), "unknown key", e.key);
    Check(found->second.first == e.key, "key spelled otherwise", e.key);
    Check(found->second.second == e.value, "value changed",
          e.key + "=" + e.value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  ConvertAndCheck(input, ryxtool::JavaEncoding::kIso88591);
  ConvertAndCheck(input, ryxtool::JavaEncoding::kUtf8);
  return 0;
}
