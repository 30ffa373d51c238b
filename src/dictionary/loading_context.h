// LoadingContext: reads one ".lang" dictionary file into a translator.
//
// A file is a header of directives ("Long Name ", "Charset ", "Directory ",
// ...), a blank line, and a body of text entries ("Key " + "Value ") and
// button entries ("Button " + "Label "), each clause continued by "&" lines.
// Everything wrong in a file is logged and skipped; loading never fails.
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



class LoadingContext {
 public:
  // The capacity of the line buffer; a line holds at most kLineSize - 1 bytes.
  static constexpr std::size_t kLineSize = 4096;

  // `fileName` is the display name quoted in diagnostics, owned by the caller
  // and kept alive for the life of the context.
  explicit LoadingContext(const char* fileName) : m_FileName(fileName) {}
  LoadingContext(const LoadingContext&) = delete;
  LoadingContext& operator=(const LoadingContext&) = delete;

  // The steps that store texts put them into the string pool, so their
  // caller holds CRealRyXlate::c_TableLock, as the translator's constructor
  // does.
  //
  // Reads `in` to its end (or to a read error) into `xlate`; returns 1. A
  // line longer than kLineSize - 1 bytes is read as its first kLineSize - 1
  // bytes and the rest of it is skipped. The caller opens and closes `in`.
  int LoadFile(std::ifstream& in, CRealRyXlate& xlate)
      RYX_REQUIRES(CRealRyXlate::c_TableLock);

  // Drops the entry being collected: all pending flags false, clauses empty.
  void Clear();
  // Applies one header line; 1 when it was a recognised directive.
  int ProcessHeaderLine(CRealRyXlate& xlate)
      RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // Classifies one body line and hands it on.
  void ProcessBodyLine(CRealRyXlate& xlate)
      RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // Appends the text after the "&" to the clause being collected.
  void ProcessContinuationLine(CRealRyXlate& xlate);
  // Starts a value clause (isValue) or a label clause whose keyword has
  // `skip` characters.
  void StartValueOrLabel(CRealRyXlate& xlate, bool isValue, unsigned long skip);
  // Applies a character-set directive whose keyword has `skip` characters,
  // reporting a value that differs from one an earlier file set; returns 1.
  int ProcessCharset(CRealRyXlate& xlate, unsigned long skip);
  // Stores the entry being collected, or reports a lone key or button, and
  // clears it.
  void FinishEntry(CRealRyXlate& xlate)
      RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // The end-of-file step: the same as FinishEntry.
  void CheckForPendingDefinitions(CRealRyXlate& xlate)
      RYX_REQUIRES(CRealRyXlate::c_TableLock);

  // The number of lines read so far.
  int64_t lineNumber() const { return m_LineNumber; }

 private:
  // Reads the next physical line into m_Line; false when reading has ended
  // (end of file or a read error) without producing a line.
  bool ReadLine(std::ifstream& in);
  // Logs `message`, the display name, the line number and the line.
  void ReportLine(const char* message) const;
  // The text after the keyword of `skip` characters and its white space.
  const char* TextAfter(unsigned long skip) const;
  // Applies a "Directory " line: name up to the first space, then the path.
  void ProcessDirectory(CRealRyXlate& xlate, const char* text)
      RYX_REQUIRES(CRealRyXlate::c_TableLock);

  char m_Line[kLineSize] = {};
  const char* m_Cursor = m_Line;
  bool m_KeyPending = false;
  bool m_ButtonPending = false;
  bool m_ValuePending = false;
  bool m_LabelPending = false;
  std::string m_Key;
  std::string m_Value;
  std::string m_Button;
  std::string m_Label;
  int64_t m_LineNumber = 0;
  const char* m_FileName;
};

#endif  // RYXLATE_DICTIONARY_LOADING_CONTEXT_H_
