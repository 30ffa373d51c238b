// SPDX-License-Identifier: Apache-2.0
// Test support: a host that closes descriptors it did not open and opens
// files of its own, which get the freed numbers.
//
//   HostFile host(queueNumber, tree.Path("host.txt"));
//   ... the library is asked something ...
//   EXPECT_EQ(host.Untouched(), "");
#ifndef RYXLATE_TESTS_SUPPORT_HOST_DESCRIPTOR_H_
#define RYXLATE_TESTS_SUPPORT_HOST_DESCRIPTOR_H_

#include <sys/types.h>

#include <string>

namespace ryx::test {

// A file of the host's, written with known bytes and open under a chosen
// descriptor number with part of it read.
class HostFile {
 public:
  // Closes `number`, whatever it names, writes `path` and opens it under
  // that number (moved there when the system gives another one), then reads
  // its first bytes. Throws std::runtime_error when the file cannot be had.
  HostFile(int number, const std::string& path);
  // Closes the descriptor.
  ~HostFile();
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  int Number() const { return m_Number; }
  // "" when the descriptor is still open on the same file at the same read
  // offset and the file still holds its bytes; otherwise what differs.
  std::string Untouched() const;

 private:
  int m_Number;
  std::string m_Path;
  ino_t m_Inode = 0;
};

}  // namespace ryx::test

#endif  // RYXLATE_TESTS_SUPPORT_HOST_DESCRIPTOR_H_
