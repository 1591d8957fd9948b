/*
 * Carries out file operations with POSIX calls and builds an all-or-nothing file replacement on
 * them. The operations hand back errno values instead of throwing, and writeFileAtomically turns
 * the first failure into a message that names the path. Its steps depend on their order: the data
 * has to reach the disk before the rename makes it visible, and the folder is flushed last so that
 * the rename itself lasts.
 */
#include "game/core/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace sr {

namespace {

class PosixFileOps final : public FileOps {
 public:
  int readFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) override {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st;
    int err = 0;
    if (::fstat(fd, &st) != 0) {
      err = errno;
    } else if (!S_ISREG(st.st_mode)) {
      // st_size describes the content of regular files only, so a folder gives EISDIR and a pipe
      // or device EINVAL.
      err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
      err = EFBIG;
    } else {
      out.resize(static_cast<size_t>(st.st_size));
      size_t got = 0;
      // The size can change under us; read to the end, but never past the limit.
      for (;;) {
        if (got == out.size()) {
          // The buffer may hold one byte more than the limit, which tells a file that grew too
          // long from one that fits exactly. With maxBytes 10, an eleventh byte makes got 11 and
          // the result EFBIG.
          if (out.size() >= maxBytes + 1) break;
          out.resize(std::min(maxBytes + 1, out.size() + 4096));
        }
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
          if (errno == EINTR) continue;
          err = errno;
          break;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
      }
      out.resize(got);
      if (!err && got > maxBytes) err = EFBIG;
    }
    ::close(fd);
    if (err) out.clear();
    return err;
  }

  bool exists(const std::string& path) override {
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
  }

  int openForWrite(const std::string& path, int& fd) override {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd < 0 ? errno : 0;
  }

  int write(int fd, std::span<const uint8_t> bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      // A short write is no error; the loop goes on after the bytes already taken, and EINTR
      // repeats the same piece.
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += static_cast<size_t>(n);
    }
    return 0;
  }

  int sync(int fd) override { return ::fsync(fd) == 0 ? 0 : errno; }

  int close(int fd) override { return ::close(fd) == 0 ? 0 : errno; }

  int rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int openDir(const std::string& path, int& fd) override {
    fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? errno : 0;
  }

  int remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

  int makeDirs(const std::string& path) override {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return ec ? ec.value() : 0;
  }
};

}  // namespace

FileOps& posixFileOps() {
  static PosixFileOps ops;
  return ops;
}

std::string errorText(int err) { return std::strerror(err); }

WriteResult writeFileAtomically(FileOps& ops, const std::string& dir, const std::string& name,
                                std::span<const uint8_t> bytes) {
  // Without the dot, an empty dir would give "/name", a path in the root folder.
  const std::string base = dir.empty() ? std::string(".") : dir;
  const std::string target = base + "/" + name;
  const std::string temp = target + ".tmp";
  WriteResult r;
  // Works on the shared r, so a failure after the rename still reports replaced as true.
  auto failed = [&](const char* what, const std::string& path, int err) {
    r.error = std::string(what) + " " + path + ": " + errorText(err);
    return r;
  };

  int fd = -1;
  if (int e = ops.openForWrite(temp, fd)) return failed("cannot create", temp, e);
  int e = ops.write(fd, bytes);
  if (!e) e = ops.sync(fd);
  if (e) {
    // The results of this clean-up are dropped so that e keeps the first error.
    ops.close(fd);
    ops.remove(temp);
    return failed("cannot write", temp, e);
  }
  // close can report a write error the file system deferred.
  if ((e = ops.close(fd))) {
    ops.remove(temp);
    return failed("cannot write", temp, e);
  }
  if ((e = ops.rename(temp, target))) {
    ops.remove(temp);
    return failed("cannot replace", target, e);
  }
  // The old file is gone from here on, so later failures remove nothing and only leave ok false.
  r.replaced = true;
  int dirFd = -1;
  if ((e = ops.openDir(base, dirFd))) return failed("saved, but cannot flush the folder", base, e);
  e = ops.sync(dirFd);
  ops.close(dirFd);
  if (e) return failed("saved, but cannot flush the folder", base, e);
  r.ok = true;
  return r;
}

}  // namespace sr
