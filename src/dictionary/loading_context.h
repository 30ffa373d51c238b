// SPDX-License-Identifier: Apache-2.0
// LoadingContext: reads one ".lang" dictionary file into a translator.
//
// The format and its diagnostics are those of ryx::LangReader
// (rules/lang_reading.h); this loader keeps what it reads in the translator:
// directive texts and entry texts in the string pool, entries in the
// translator's dictionaries (a later entry of a key replaces the text, the
// first spelling stays). Diagnostics go to a sink; the default one writes
// them to the log, while the host leaves g_LogFile true. Loading never fails.
//
//   LoadingContext context("FR/MyApp.lang");
//   context.LoadFile(stream, translator);
#ifndef RYXLATE_DICTIONARY_LOADING_CONTEXT_H_
#define RYXLATE_DICTIONARY_LOADING_CONTEXT_H_

#include <cstdint>
#include <fstream>
#include <string>

#include "common/thread_safety.h"
#include "dictionary/real_xlate.h"
#include "rules/diagnostics.h"
#include "rules/lang_reading.h"

// The sink that writes a ".lang" diagnostic to the log below c_root as the
// loader always has (its message is the whole line), only while the host
// leaves g_LogFile true. Keeps no state.
ryx::DiagnosticSink& DictionaryLogSink();

class LoadingContext {
 public:
  // The capacity of the line buffer; a line holds at most kLineSize - 1 bytes.
  static constexpr std::size_t kLineSize = ryx::kLangLineSize;

  // `fileName` is the display name quoted in diagnostics, owned by the caller
  // and kept alive for the life of the context. Diagnostics go to `sink`
  // (the log when none is given), which must outlive the context.
  explicit LoadingContext(const char* fileName)
      : LoadingContext(fileName, DictionaryLogSink()) {}
  LoadingContext(const char* fileName, ryx::DiagnosticSink& sink)
      : m_FileName(fileName), m_Sink(sink) {}
  LoadingContext(const LoadingContext&) = delete;
  LoadingContext& operator=(const LoadingContext&) = delete;

  // Reads `in` to its end (or to a read error) into `xlate`; returns 1. A
  // line longer than kLineSize - 1 bytes is read as its first kLineSize - 1
  // bytes and the rest of it is skipped. The caller opens and closes `in`
  // and holds CRealRyXlate::c_TableLock (the string pool).
  int LoadFile(std::ifstream& in, CRealRyXlate& xlate)
      RYX_REQUIRES(CRealRyXlate::c_TableLock);

  // The number of lines read so far.
  int64_t lineNumber() const { return m_LineNumber; }

 private:
  const char* m_FileName;
  ryx::DiagnosticSink& m_Sink;
  int64_t m_LineNumber = 0;
};

#endif  // RYXLATE_DICTIONARY_LOADING_CONTEXT_H_
