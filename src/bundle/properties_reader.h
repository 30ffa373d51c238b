// SPDX-License-Identifier: Apache-2.0
// Reading one ".properties" bundle file into a translation table.
//
// The dialect and its diagnostics are those of ryx::ReadPropertiesFile
// (rules/properties_reading.h); this reader keeps each entry in the table,
// keys compared ignoring ASCII case, the first spelling staying and the last
// value winning. Problems go to a diagnostics sink; the default one writes
// them to std::cerr, each prefixed with the file's path (and line number
// where there is one):
//
//   TranslationTable table;
//   readConfigFile("/opt/app/resources/App_fr.properties", table);
#ifndef RYXLATE_BUNDLE_PROPERTIES_READER_H_
#define RYXLATE_BUNDLE_PROPERTIES_READER_H_

#include <fstream>
#include <string>

#include "bundle/translation_table.h"
#include "rules/diagnostics.h"
#include "rules/utf8.h"

// Adds the entries of the file at `path` to `table` (which is not cleared;
// a key already present gets the new value). False when `path` is null or the
// file cannot be opened, true otherwise, also when lines were skipped.
// Diagnostics go to `sink`, or without one to std::cerr ("cannot open file: "
// and the path; "<path>:<line> " and the message). The caller has exclusive
// use of `table` during the call.
bool readConfigFile(const char* path, TranslationTable& table);
bool readConfigFile(const char* path, TranslationTable& table,
                    ryx::DiagnosticSink& sink);

// The sink that writes a ".properties" diagnostic to std::cerr as the reader
// always has: "<path>:<line> <message>", or the message alone when it is
// about the whole file. Keeps no state.
ryx::DiagnosticSink& StandardErrorSink();

// Reads the next physical line of `in` into `line`, counts it in `lineNumber`
// and returns its text trimmed at both ends, pointing into `line`; null at end
// of file. A line that is not valid UTF-8 is reported on std::cerr with `path`
// and its number and comes back empty; a UTF-8 byte order mark on line 1 is
// dropped.
char* read_line(const char* path, std::ifstream& in, std::string& line,
                unsigned long& lineNumber);

#endif  // RYXLATE_BUNDLE_PROPERTIES_READER_H_
