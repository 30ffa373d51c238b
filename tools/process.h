// Child processes and private temporary directories of the tool.
#ifndef RYXLATE_TOOLS_PROCESS_H_
#define RYXLATE_TOOLS_PROCESS_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ryxtool {

// A private directory below the system's temporary directory, with its
// canonical path, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // False when the directory could not be made; Path() is then "".
  bool Ok() const { return !m_Path.empty(); }
  const std::string& Path() const { return m_Path; }

 private:
  std::string m_Path;
};

// The absolute path of the running tool, "" when unknown.
std::string SelfPath();

// The directories that hold the shared libraries the tool runs with
// (libRyXlate and libryi18n), joined with ":" for LD_LIBRARY_PATH.
std::string LoadedLibraryDirs();

// How a child ended: its exit status, or 128 + the signal that ended it;
// nullopt when it could not be started at all.
using ExitStatus = std::optional<int>;

// Runs `argv` with the tool's own environment changed by `setEnv`, standard
// input from /dev/null and standard output and error written to the files
// `outPath` and `errPath`; waits for it.
ExitStatus RunToFiles(const std::vector<std::string>& argv,
                      const std::map<std::string, std::string>& setEnv,
                      const std::string& outPath, const std::string& errPath);

// As RunToFiles, with standard output and error shared with the tool.
ExitStatus RunInherited(const std::vector<std::string>& argv,
                        const std::map<std::string, std::string>& setEnv);

// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes `content` to a new file `path`, creating its parent directories.
bool WriteWholeFile(const std::string& path, const std::string& content);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_PROCESS_H_
