#include "common/diagnostics_log.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "common/resource_root.h"
#include "ryi18n.h"

std::ostream* getLogFile(const std::string& dir) {
  if (s_LogStream != nullptr) return s_LogStream;
  const std::string d = dir.empty() ? std::string(".") : dir;
  std::string path;
  if (!checkdir(d.c_str(), "log", path) && RyMakeDir(path.c_str(), 0777) != 0) {
    path = d;
  }
  path += "/translate.log";
  auto stream = std::make_unique<std::ofstream>();
  RyOfstreamOpen(*stream, path.c_str(), std::ios_base::app);
  if (stream->is_open()) {
    s_LogStream = stream.release();  // lives for the rest of the process
  } else {
    s_LogStream = &std::cout;
  }
  return s_LogStream;
}
