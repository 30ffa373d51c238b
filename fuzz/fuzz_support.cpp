// SPDX-License-Identifier: Apache-2.0
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace ryx::fuzz {

uint8_t InputReader::Byte() { return AtEnd() ? 0 : m_Data[m_Pos++]; }

// The separator is consumed but not stored, so "ab" and "ab\n" cut at '\n' both give "ab".
std::string InputReader::Piece(char separator) {
  std::string piece;
  while (!AtEnd()) {
    char c = static_cast<char>(m_Data[m_Pos++]);
    if (c == separator) break;
    piece.push_back(c);
  }
  return piece;
}

std::string InputReader::Rest() {
  std::string rest;
  if (!AtEnd())
    rest.assign(reinterpret_cast<const char*>(m_Data) + m_Pos, m_Size - m_Pos);
  // Leaves the reader at its end, so a later Byte() gives 0 and a later Piece() is empty.
  m_Pos = m_Size;
  return rest;
}

namespace {

std::string MakeScratchDirectory() {
  std::error_code ignored;
  fs::path base = fs::is_directory("/dev/shm", ignored)
                      ? fs::path("/dev/shm")
                      : fs::temp_directory_path();
  // mkdtemp overwrites the six X's in place, so `pattern` holds the real name afterwards.
  std::string pattern = (base / "ryxlate-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp", pattern);
  return pattern;
}

// Null until the first ScratchDirectory() call; never deleted, so the exit handler can still read
// it.
std::string* g_Scratch = nullptr;

// Runs at normal exit only: abort() skips atexit handlers, so a run ended by Fail leaves its
// directory behind.
void RemoveScratch() {
  std::error_code ignored;
  if (g_Scratch != nullptr) fs::remove_all(*g_Scratch, ignored);
}

}  // namespace

const std::string& ScratchDirectory() {
  if (g_Scratch == nullptr) {
    g_Scratch = new std::string(MakeScratchDirectory());
    std::atexit(RemoveScratch);
  }
  return *g_Scratch;
}

void WriteFileOrDie(const std::string& path, const std::string& content) {
  std::error_code ignored;
  // An error here is ignored because the open below then fails and is reported.
  fs::create_directories(fs::path(path).parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Closing flushes, so the test below also catches a late write failure.
  out.close();
  if (!out) Fail("cannot write", path);
}

void EmptyDirectory(const std::string& directory) {
  std::error_code ignored;
  // If the directory can't be opened, the iterator equals end and nothing happens.
  for (const auto& entry : fs::directory_iterator(directory, ignored)) {
    fs::remove_all(entry.path(), ignored);
  }
}

// Uses C stdio, so the message still appears after DiscardStandardError has redirected std::cerr.
void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz invariant broken: %s: %s\n", what, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

void DiscardStandardError() {
  static std::stringstream diagnostics;
  // A static initializer runs once, so later calls only empty the buffer.
  static std::streambuf* const original = std::cerr.rdbuf(diagnostics.rdbuf());
  (void)original;
  diagnostics.str(std::string());
  diagnostics.clear();
}

}  // namespace ryx::fuzz
