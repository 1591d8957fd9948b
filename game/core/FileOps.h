#pragma once
// The file operations saving and loading make, behind one interface so that a test can
// make any single step fail or stop the "process" there.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sr {

class FileOps {
 public:
  virtual ~FileOps() = default;
  // Each returns 0 or an errno value.
  // Reads a whole regular file; ENOENT when there is none, EFBIG when over maxBytes.
  virtual int readFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) = 0;
  virtual bool exists(const std::string& path) = 0;
  virtual int openForWrite(const std::string& path, int& fd) = 0;  // create or truncate
  virtual int write(int fd, std::span<const uint8_t> bytes) = 0;  // all of it, or an error
  virtual int sync(int fd) = 0;
  virtual int close(int fd) = 0;
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int openDir(const std::string& path, int& fd) = 0;
  virtual int remove(const std::string& path) = 0;
  virtual int makeDirs(const std::string& path) = 0;
};

// The real file system.
FileOps& posixFileOps();

struct WriteResult {
  bool ok = false;
  bool replaced = false;  // the new file is in place, even if flushing the folder failed
  std::string error;
};

// Replaces dir/name with `bytes` through dir/name.tmp: write, flush the file, rename it over
// the old one, flush the folder. A crash or power loss at any point leaves the old or the
// new file whole; a failure before the rename leaves the old file untouched.
WriteResult writeFileAtomically(FileOps& ops, const std::string& dir, const std::string& name,
                                std::span<const uint8_t> bytes);

std::string errorText(int err);

}  // namespace sr
