// SPDX-License-Identifier: Apache-2.0
#include "dictionary/loading_context.h"

#include "dictionary/dictionary_log.h"
#include "dictionary/real_xlate.h"
#include "dictionary/string_pool.h"

namespace {

// Turns one open dictionary stream into translator state. LoadingContext::LoadFile runs a reader
// that hands directives and entries to TranslatorFiller and diagnostics to the context's sink,
// LogSink by default. The filler writes straight into the translator, so files loaded one after
// another into the same translator build on what the earlier ones left.
class LogSink final : public ryx::DiagnosticSink {
 public:
  void Report(const ryx::Diagnostic& d) override {
    WriteDictionaryLog(d.message);
  }
};

// Keeps what the reader finds in the translator. Made and called only within
// LoadFile, under the table lock that the string pool needs.
class TranslatorFiller final : public ryx::LangVisitor {
 public:
  explicit TranslatorFiller(CRealRyXlate& xlate) : m_Xlate(xlate) {}

  // A repeated directive overwrites the earlier value, so the file read last wins. Members that
  // are bare pointers take pooled text, which is never freed; the std::string members keep their
  // own copy.
  void Directive(ryx::LangDirective directive, const char* text) override
      RYX_REQUIRES(CRealRyXlate::c_TableLock) {
    switch (directive) {
      case ryx::LangDirective::kLongName:
        m_Xlate.m_LongName = getStringFromPool(text);
        break;
      case ryx::LangDirective::kImageDir:
        m_Xlate.m_ImageDir = getStringFromPool(text);
        break;
      case ryx::LangDirective::kCharset:
        m_Xlate.m_CharSet = text;
        break;
      case ryx::LangDirective::kPromptSuffix:
        m_Xlate.m_PromptSuffix = getStringFromPool(text);
        break;
      case ryx::LangDirective::kDebug:
        // Only ever set, so a later file cannot turn it off again.
        m_Xlate.m_Debug = true;
        break;
      case ryx::LangDirective::kDirection:
        m_Xlate.m_Direction = text;
        break;
    }
  }

  void Directory(std::string_view name, const char* path) override
      RYX_REQUIRES(CRealRyXlate::c_TableLock) {
    const char* pooled = getStringFromPool(path);
    StoreEntry(m_Xlate.m_Directories, name, pooled);
  }

  void Text(std::string_view key, std::string_view value,
            const ryx::LangEntryFacts&) override
      RYX_REQUIRES(CRealRyXlate::c_TableLock) {
    StoreEntry(m_Xlate.m_Texts, key, getStringFromPool(value));
  }

  void Button(std::string_view name, std::string_view label,
              const ryx::LangEntryFacts&) override
      RYX_REQUIRES(CRealRyXlate::c_TableLock) {
    StoreEntry(m_Xlate.m_Buttons, name, getStringFromPool(label));
  }

 private:
  CRealRyXlate& m_Xlate;
};

}  // namespace

ryx::DiagnosticSink& DictionaryLogSink() {
  static LogSink sink;
  return sink;
}

int LoadingContext::LoadFile(std::ifstream& in, CRealRyXlate& xlate) {
  ryx::LangReader reader(m_FileName, m_Sink, xlate.m_CharSet);
  TranslatorFiller filler(xlate);
  reader.Read(in, filler);
  // Added, not assigned, because each call makes a new reader: files of 10 and 5 lines read
  // through one context give 15.
  m_LineNumber += reader.lineNumber();
  return 1;
}
