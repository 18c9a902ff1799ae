/*
 * Opens regular files for bounded reads and replaces output files as a whole, reporting failures
 * as false plus an error text. Both readers go through OpenRegular, which checks the kind of file
 * on the open descriptor, and ReadAt, which gathers short reads. Writing first resolves symbolic
 * links with FinalTarget, then fills a temporary file beside the target, syncs and closes it, and
 * renames it last, so a failure before the rename leaves the target untouched. No state is kept
 * between calls.
 */
#include "atomic_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "names.h"
#include "pack/pack_format.h"
#include "pack/records.h"

namespace sorn::packtool {
namespace {

std::string Why(const std::string& path, const std::string& reason) {
  return cli::EscapeName(path) + ": " + reason;
}

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISCHR(mode)) return "is a character device, not a regular file";
  if (S_ISBLK(mode)) return "is a block device, not a regular file";
  if (S_ISFIFO(mode)) return "is a named pipe, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is not a regular file";
}

// Opens `path` for reading as the library opens files: never blocking on a
// pipe, refusing anything but a regular file. The descriptor, or -1.
int OpenRegular(const std::string& path, struct stat* st, std::string* error) {
  // Opening a pipe that has no writer would wait without O_NONBLOCK, before fstat() could refuse
  // it. O_NOCTTY keeps a terminal named by mistake from becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *error = Why(path, std::strerror(errno));
    return -1;
  }
  if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    *error = Why(path, S_ISREG(st->st_mode) ? std::strerror(errno) : KindOf(st->st_mode));
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads up to `n` bytes at `offset` into `out` (resized to what came).
bool ReadAt(int fd, uint64_t offset, size_t n, std::string* out) {
  out->resize(n);
  size_t got = 0;
  // One pread() may return less than asked, so the loop goes on until `n` bytes are in or the file
  // ends. Reaching the end early is not a failure: asking for 100 bytes of a 30-byte file gives 30
  // and true.
  while (got < n) {
    const ssize_t r = ::pread(fd, out->data() + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  out->resize(got);
  return true;
}

// The file a path names once every symbolic link on it is followed; its
// folder may not hold it yet. False with `*error` set for a loop.
bool FinalTarget(const std::string& path, std::string* target, std::string* error) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    // A name that lstat() cannot find ends the walk as a success, because an output may not exist
    // yet; a dangling link therefore leads to the missing file it points at.
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = current;
      return true;
    }
    char link[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), link, sizeof link - 1);
    if (n < 0) {
      *error = Why(path, std::strerror(errno));
      return false;
    }
    // readlink() adds no terminating zero, so the length it returns sets the end of the string.
    const std::string to(link, static_cast<size_t>(n));
    if (to.empty() || to[0] == '/') {
      current = to;
    } else {
      const size_t slash = current.rfind('/');
      // A relative link counts from the folder that holds it: a/b/link pointing to ../c becomes
      // a/b/../c. Without a slash the whole name is replaced.
      current.resize(slash == std::string::npos ? 0 : slash + 1);
      current += to;
    }
  }
  *error = Why(path, "too many levels of symbolic links");
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  std::string target;
  if (!FinalTarget(path, &target, error)) return false;
  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    *error = Why(path, KindOf(st.st_mode) + "; it is not replaced");
    return false;
  }
  // The new file takes the old one's mode and owner, or the usual mode.
  const mode_t mode = exists ? (st.st_mode & 07777) : 0666;
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  std::random_device random;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // The name sits in the target's own folder because rename() cannot cross file systems. For
    // out/x the result looks like out/.x.tmp123.
    temp = (slash == std::string::npos ? "" : folder) + "." +
           target.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp" +
           std::to_string(random() % 1000000000u);
    // O_EXCL makes the call fail on a name already taken instead of opening that file; only this
    // EEXIST leads to another attempt.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0 && errno != EEXIST) {
      *error = Why(path, std::string("cannot create the file: ") + std::strerror(errno));
      return false;
    }
  }
  if (fd < 0) {
    *error = Why(path, "cannot find a free temporary name beside it");
    return false;
  }
  bool ok = true;
  int err = 0;
  if (exists) {
    // The creator's umask cut the mode; the old file's stands. The owner
    // stays too where this process may give it (root may; others keep
    // their own).
    ok = ::fchmod(fd, mode) == 0;
    if (ok && ::fchown(fd, st.st_uid, st.st_gid) != 0 && errno != EPERM) ok = false;
    if (!ok) err = errno;
  }
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) {
      ok = false;
      err = errno;
      break;
    }
    done += static_cast<size_t>(w);
  }
  // The data must be on disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  // The descriptor is closed even after an earlier failure, but `err` keeps the first reason.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    *error = Why(path, std::string("cannot replace the file: ") + std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  if (!ok) {
    *error = Why(path, std::string("write failed: ") + std::strerror(err));
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool ReadPackFile(const std::string& path, std::string* bytes, std::string* error,
                  uint64_t* file_size) {
  struct stat st;
  const int fd = OpenRegular(path, &st, error);
  if (fd < 0) return false;
  const auto size = static_cast<uint64_t>(st.st_size);
  if (file_size) *file_size = size;
  // The header first; then only as much as its area length reaches.
  bool ok = ReadAt(fd, 0, static_cast<size_t>(std::min<uint64_t>(size, pack::kAreaOffset)), bytes);
  if (ok) {
    // The length to read comes from the header bytes just read, with the file size passed along;
    // nothing more is read when those bytes already suffice.
    const uint64_t end = PackBytesNeeded(*bytes, size);
    if (end > bytes->size()) {
      std::string area;
      ok = ReadAt(fd, bytes->size(), static_cast<size_t>(end - bytes->size()), &area);
      bytes->append(area);
    }
  }
  if (!ok) *error = Why(path, std::strerror(errno));
  ::close(fd);
  return ok;
}

bool ReadSourceFile(const std::string& path, std::string* bytes, std::string* error) {
  struct stat st;
  const int fd = OpenRegular(path, &st, error);
  if (fd < 0) return false;
  bool ok = true;
  // Testing the size first avoids allocating memory for an oversized file. Exactly 64 MiB still
  // passes.
  if (static_cast<uint64_t>(st.st_size) > kMaxSourceBytes) {
    *error = Why(path, "larger than the " + std::to_string(kMaxSourceBytes >> 20) +
                           " MiB a source file may have");
    ok = false;
  } else if (!ReadAt(fd, 0, static_cast<size_t>(st.st_size), bytes)) {
    *error = Why(path, std::strerror(errno));
    ok = false;
  }
  ::close(fd);
  return ok;
}

bool WriteStandardOutput(std::string_view bytes, std::string* error) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t w = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) {
      *error = std::string("standard output: ") + std::strerror(errno);
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

}  // namespace sorn::packtool
