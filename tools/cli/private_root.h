// SPDX-License-Identifier: Apache-2.0
// A private resource root for a child run of the tool: a temporary directory
// holding "resources" (and, once the library writes, "log/translate.log";
// "log" is the directory RYXLATE_LOG_DIR names, when set),
// and a way to start the tool so that the library's load-time search makes
// that directory its root.
#ifndef RYXLATE_TOOLS_PRIVATE_ROOT_H_
#define RYXLATE_TOOLS_PRIVATE_ROOT_H_

#include <string>
#include <vector>

#include "system/process.h"

namespace ryxtool {

class PrivateRoot {
 public:
  PrivateRoot();

  // False (with Error() set) when the directory could not be prepared.
  bool Ok() const { return m_Error.empty(); }
  const std::string& Error() const { return m_Error; }

  // The root: the load-time search of the child finds "<Base()>/resources".
  const std::string& Base() const { return m_Dir.Path(); }
  std::string Resources() const { return Base() + "/resources"; }

  // Runs the tool with `args` (its sub-command and arguments), its standard
  // output and error shared with this process. The child gets
  // QALO_XLATE_ROOT=Base(); when the tool's own location would win the
  // search, the child is a copy of the tool below Base().
  ExitStatus RunTool(const std::vector<std::string>& args);

 private:
  TempDir m_Dir;
  std::string m_Error;
  std::string m_Executable;
  std::string m_LibraryPath;
};

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_PRIVATE_ROOT_H_
