/*
 * Resolves client-style relative names beneath one root folder, without following symbolic links,
 * climbing with ".." or crossing onto another mount. Root::Open records the root's descriptor,
 * device and mount id; Lookup then walks a name one component at a time, each opened relative to
 * the descriptor of the folder before it, so renaming a parent cannot redirect the walk. LookErrno
 * classifies the last component and opens it if it is a file or folder, leaving the descriptor in
 * the Entry. ListFolder reads the names in an open folder, and DescriptorSource reads contents
 * through a descriptor.
 */
#include "beneath.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "classify.h"
#include "host_os_posix.h"

namespace sorn::serve {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// O_NONBLOCK keeps the open from hanging if a pipe takes the file's place after it was looked at,
// and O_NOCTTY keeps a terminal from becoming the controlling one.
constexpr int kFileFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The id of the mount that `fd` is on, or 0 when the kernel does not say.
uint64_t MountId(int fd) {
  struct statx sx;
  // The empty path with AT_EMPTY_PATH asks about the descriptor itself. The call can succeed
  // without filling in the mount id, hence the mask test.
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) != 0) return 0;
  return (sx.stx_mask & STATX_MNT_ID) != 0 ? sx.stx_mnt_id : 0;
}

Status Errno(int err) { return Status::CannotOpen(std::strerror(err)); }

Refusal Refuse(Refusal::Why why, std::string_view rel, const std::string& reason) {
  return Refusal{why, std::string(rel) + ": " + reason};
}

// ENOTDIR counts as missing, so "file.txt/x" is answered like a name that does not exist. Errors
// not listed here stay kFailed.
Refusal RefuseErrno(std::string_view rel, int err) {
  Refusal::Why why = Refusal::Why::kFailed;
  if (err == ENOENT || err == ENOTDIR) why = Refusal::Why::kMissing;
  if (err == EACCES || err == EPERM) why = Refusal::Why::kForbidden;
  return Refuse(why, rel, std::strerror(err));
}

}  // namespace

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

Status DescriptorSource::Size(uint64_t* size) {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return Errno(errno);
  *size = static_cast<uint64_t>(st.st_size);
  return Status();
}

// Reads until `n` bytes are in or the file ends, as pread may return fewer. The rest of the buffer
// is zeroed: 100 bytes asked at offset 50 of an 80-byte file give 30 bytes, 70 zeros and *got =
// 30. On an error *got is left unset.
Status DescriptorSource::ReadAt(uint64_t offset, char* out, size_t n, size_t* got) {
  size_t have = 0;
  while (have < n) {
    const ssize_t r = ::pread(fd_, out + have, n - have, static_cast<off_t>(offset + have));
    if (r == 0) break;
    if (r < 0) {
      if (errno == EINTR) continue;
      return Status::ReadError(std::strerror(errno));
    }
    have += static_cast<size_t>(r);
  }
  std::fill(out + have, out + n, '\0');
  *got = have;
  return Status();
}

Root::Root(std::string folder, UniqueFd fd, uint64_t dev, uint64_t mount)
    : folder_(std::move(folder)), fd_(std::move(fd)), dev_(dev), mount_(mount) {}

Status Root::Open(const std::string& folder, std::unique_ptr<Root>* root) {
  // There is no O_NOFOLLOW here: the root folder itself may be named through a link, unlike
  // anything beneath it.
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return Errno(errno);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return Errno(errno);
  const uint64_t mount = MountId(fd.get());
  root->reset(new Root(folder, std::move(fd), st.st_dev, mount));
  return Status();
}

// A bind mount can share the root's device number, so the mount id is compared as well. When the
// root's id is unknown (0), the device alone decides. A failed fstat counts as another mount.
bool Root::SameMount(int fd) const {
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_dev != dev_) return false;
  return mount_ == 0 || MountId(fd) == mount_;
}

Status Root::Look(int dir, const std::string& name, Entry* entry) const {
  const int err = LookErrno(dir, name, entry);
  if (err == 0) return Status();
  return Status::CannotOpen(err < 0 ? "changed while being opened" : std::strerror(err));
}

// Returns 0 when `entry` is filled in, a positive errno when a call failed, and -1 when the file
// was replaced between the look and the open.
int Root::LookErrno(int dir, const std::string& name, Entry* entry) const {
  struct stat st;
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (S_ISLNK(st.st_mode)) {
    std::string target(4096, '\0');
    const ssize_t n = ::readlinkat(dir, name.c_str(), target.data(), target.size());
    // readlinkat adds no terminator, so the string is cut to the length returned. If the link
    // cannot be read, the entry is still a link, with an empty target.
    target.resize(n > 0 ? static_cast<size_t>(n) : 0);
    entry->kind = Entry::Kind::kLink;
    entry->detail = std::move(target);
    return 0;
  }
  if (S_ISDIR(st.st_mode)) {
    UniqueFd fd(::openat(dir, name.c_str(), kFolderFlags));
    if (!fd.valid()) return errno;
    entry->kind = SameMount(fd.get()) ? Entry::Kind::kFolder : Entry::Kind::kMount;
    // Only a folder on the root's mount hands over its descriptor; that of another mount is closed
    // on return.
    if (entry->kind == Entry::Kind::kFolder) entry->fd = std::move(fd);
    return 0;
  }
  if (!S_ISREG(st.st_mode)) {
    // Looked at only: a device or a pipe is never opened.
    entry->kind = Entry::Kind::kSpecial;
    entry->detail = cli::SpecialKind(host::TypeOfMode(st.st_mode));
    return 0;
  }
  UniqueFd fd(::openat(dir, name.c_str(), kFileFlags));
  if (!fd.valid()) return errno;
  struct stat now;
  if (::fstat(fd.get(), &now) != 0) return errno;
  // Replaced between the look and the open (O_NOFOLLOW kept a link out).
  if (!S_ISREG(now.st_mode) || now.st_dev != st.st_dev || now.st_ino != st.st_ino) return -1;
  entry->kind = Entry::Kind::kFile;
  entry->fd = std::move(fd);
  return 0;
}

Refusal Root::Lookup(std::string_view rel, Entry* entry) const {
  // The system calls take C strings, so "a\0b" would be looked up as "a".
  if (rel.find('\0') != std::string_view::npos) {
    return Refuse(Refusal::Why::kOutside, "(name with a NUL byte)", "a name may not hold NUL");
  }
  if (!rel.empty() && rel.front() == '/') {
    return Refuse(Refusal::Why::kOutside, rel, "an absolute name; names are relative to the root");
  }
  std::vector<std::string> parts;
  // "a/", "a/." and "a/./" name a folder: for a file they are ENOTDIR.
  bool folder_wanted = !rel.empty() && rel.back() == '/';
  // Empty and "." parts are dropped: "a//./b" becomes a, b. A "." asks for a folder, but a last
  // real part without a slash after it withdraws that, so "a/./b" may be a file while "a/." may
  // not.
  for (std::string_view rest = rel; !rest.empty();) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part == ".") folder_wanted = true;
    if (part.empty() || part == ".") continue;
    if (rest.empty() && rel.back() != '/') folder_wanted = false;
    // Refused wherever it stands, even in "a/../b", which would end up inside the root.
    if (part == "..") return Refuse(Refusal::Why::kOutside, rel, "\"..\" leads out of the root");
    parts.emplace_back(part);
  }

  UniqueFd held;  // the folder reached so far, when below the root
  int dir = fd_.get();
  // Walks every part but the last. Writing i + 1 on the left avoids the underflow of size() - 1
  // when there are no parts.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    struct stat st;
    if (::fstatat(dir, parts[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      return RefuseErrno(rel, errno);
    }
    if (S_ISLNK(st.st_mode)) {
      return Refuse(Refusal::Why::kOutside, rel,
                    "passes through a symbolic link; links are not followed beneath the root");
    }
    UniqueFd next(::openat(dir, parts[i].c_str(), kFolderFlags));
    if (!next.valid()) {
      const int err = errno;
      if (err == ELOOP)
        return Refuse(Refusal::Why::kOutside, rel, "passes through a symbolic link");
      return RefuseErrno(rel, err);
    }
    if (!SameMount(next.get())) {
      return Refuse(Refusal::Why::kOutside, rel, "passes onto another mount");
    }
    // The previous folder is closed only here, after the next one has been opened relative to it;
    // `dir` must then be renewed, as its old number is no longer valid.
    held = std::move(next);
    dir = held.get();
  }

  // Reached for "", "." and "./". The root is opened anew so that the entry owns a descriptor
  // apart from fd_.
  if (parts.empty()) {
    // The root itself.
    UniqueFd fd(::openat(fd_.get(), ".", kFolderFlags));
    if (!fd.valid()) return RefuseErrno(rel, errno);
    entry->kind = Entry::Kind::kFolder;
    entry->fd = std::move(fd);
    return Refusal();
  }
  const int err = LookErrno(dir, parts.back(), entry);
  if (err < 0) return Refuse(Refusal::Why::kFailed, rel, "changed while being opened");
  if (err > 0) return RefuseErrno(rel, err);
  if (entry->kind == Entry::Kind::kLink) {
    return Refuse(Refusal::Why::kOutside, rel,
                  "a symbolic link; links are not followed beneath the root");
  }
  if (entry->kind == Entry::Kind::kMount) {
    return Refuse(Refusal::Why::kOutside, rel, "another mount");
  }
  // For "notes.txt/" the file has already been opened; resetting the entry drops it, and the
  // answer is kMissing through ENOTDIR.
  if (folder_wanted && entry->kind != Entry::Kind::kFolder) {
    *entry = Entry();
    return RefuseErrno(rel, ENOTDIR);
  }
  return Refusal();
}

Status ListFolder(int dir, std::vector<std::string>* names) {
  // The stream from fdopendir takes over its descriptor, so it gets a duplicate and the caller
  // keeps `dir`. Duplicates share one read position, hence the rewind before reading: without it,
  // a second listing of the same folder could start at the end.
  const int fd = ::dup(dir);
  if (fd < 0) return Errno(errno);
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    // errno is saved first because close may overwrite it. A failed fdopendir does not take the
    // duplicate over, so it is closed here.
    const int err = errno;
    ::close(fd);
    return Errno(err);
  }
  ::rewinddir(d);
  if (const int err = host::ReadFolderNames(d, names); err != 0) {
    return Status::ReadError(std::strerror(err));
  }
  return Status();
}

}  // namespace sorn::serve
