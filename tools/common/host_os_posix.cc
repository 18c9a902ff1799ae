// The host layer's system calls on POSIX.
#include "host_os_posix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/platform.h"

namespace sorn::host {
namespace {

// Reads `n` bytes at `offset`, resuming what the kernel split; the count
// read (short at the end of the file), with `*error` set after a failure.
size_t ReadFully(int fd, uint64_t offset, char* out, size_t n, int* error) {
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pread(fd, out + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      *error = errno;
      break;
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

// A stream read from `fd` to its end; the descriptor is closed with it when
// `owned`.
class DescriptorStream : public ByteStream {
 public:
  DescriptorStream(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~DescriptorStream() override {
    if (owned_) ::close(fd_);
  }
  DescriptorStream(const DescriptorStream&) = delete;
  DescriptorStream& operator=(const DescriptorStream&) = delete;

  Status Read(char* out, size_t n, size_t* got) override {
    *got = 0;
    for (;;) {
      const ssize_t r = ::read(fd_, out, n);
      if (r >= 0) {
        *got = static_cast<size_t>(r);
        return Status();
      }
      if (errno != EINTR) return Status::ReadError(std::strerror(errno));
    }
  }

 private:
  int fd_;
  bool owned_;
};

// A block device read as a disk: its size, and positioned reads.
class BlockDeviceSource : public Source {
 public:
  explicit BlockDeviceSource(int fd) : fd_(fd) {}
  ~BlockDeviceSource() override { ::close(fd_); }
  BlockDeviceSource(const BlockDeviceSource&) = delete;
  BlockDeviceSource& operator=(const BlockDeviceSource&) = delete;

  Status Size(uint64_t* size) override {
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (end < 0) return Status::ReadError(std::strerror(errno));
    *size = static_cast<uint64_t>(end);
    return Status();
  }
  Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override {
    int error = 0;
    *got = ReadFully(fd_, offset, out, n, &error);
    if (error != 0) return Status::ReadError(std::strerror(error));
    std::memset(out + *got, 0, n - *got);
    return Status();
  }

 private:
  int fd_;
};

// A regular file read by positioned reads from one descriptor, with the size
// that its open took: no call moves a position or asks the size again. Its
// first kFirstBytes are read in one call at the first read, which serves
// every later read that lies within them: the head, and for a small file
// its contents and the text layer's sample. A larger range is read straight
// into the caller's buffer.
class OpenedFile final : public Source {
 public:
  static constexpr size_t kFirstBytes = size_t{8} << 10;

  OpenedFile(int fd, uint64_t size)
      : fd_(fd),
        size_(size),
        first_room_(static_cast<size_t>(std::min<uint64_t>(size, kFirstBytes))) {}
  ~OpenedFile() override { ::close(fd_); }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  Status Size(uint64_t* size) override {
    *size = size_;
    return Status();
  }

  Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override {
    *got = 0;
    if (n == 0) return Status();
    int error = 0;
    if (offset + n <= first_room_) {
      if (!first_) {
        first_.reset(new char[first_room_]);
        first_got_ = ReadFully(fd_, 0, first_.get(), first_room_, &first_error_);
      }
      error = first_error_;
      const size_t have = offset < first_got_ ? std::min<size_t>(n, first_got_ - offset) : 0;
      if (have > 0) std::memcpy(out, first_.get() + offset, have);
      *got = have;
    } else {
      *got = ReadFully(fd_, offset, out, n, &error);
    }
    if (error != 0 && *got < n) return Status::ReadError(platform::ErrorText(error));
    std::memset(out + *got, 0, n - *got);
    return Status();
  }

  bool SmallReadsAreCheap() const override { return true; }

 private:
  int fd_;
  uint64_t size_;
  size_t first_room_;  // the bytes the first read asks for
  std::unique_ptr<char[]> first_;
  size_t first_got_ = 0;  // the bytes it gave
  int first_error_ = 0;
};

}  // namespace

struct FileOpener::Folder {
  std::string path;  // with its separator, as the walk joined it
  int fd = -1;
  ~Folder() {
    if (fd >= 0) ::close(fd);
  }
};

FileOpener::FileOpener() = default;
FileOpener::~FileOpener() = default;
FileOpener::FileOpener(FileOpener&&) noexcept = default;
FileOpener& FileOpener::operator=(FileOpener&&) noexcept = default;

std::unique_ptr<Source> FileOpener::OpenRegular(const std::string& path, size_t name_at) {
  // The names that the platform's open refuses are refused the longer way.
  if (platform::RefusedName(path) != 0) return nullptr;
  constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd;
  if (name_at > 0 && name_at < path.size()) {
    const std::string_view folder(path.data(), name_at);
    if (!folder_ || folder_->path != folder) {
      folder_.reset();
      auto f = std::make_unique<Folder>();
      f->path.assign(folder);
      f->fd = ::open(f->path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (f->fd < 0) return nullptr;
      folder_ = std::move(f);
    }
    // The walk saw a file, not a link: one that is a link now is looked at
    // the longer way.
    fd = ::openat(folder_->fd, path.c_str() + name_at, kFlags | O_NOFOLLOW);
  } else {
    fd = ::open(path.c_str(), kFlags);
  }
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<OpenedFile>(fd, static_cast<uint64_t>(st.st_size));
}

Entry::Type TypeOfMode(mode_t mode) {
  if (S_ISREG(mode)) return Entry::Type::kRegular;
  if (S_ISDIR(mode)) return Entry::Type::kFolder;
  if (S_ISLNK(mode)) return Entry::Type::kLink;
  if (S_ISCHR(mode)) return Entry::Type::kCharDevice;
  if (S_ISBLK(mode)) return Entry::Type::kBlockDevice;
  if (S_ISFIFO(mode)) return Entry::Type::kFifo;
  if (S_ISSOCK(mode)) return Entry::Type::kSocket;
  return Entry::Type::kOther;
}

int ReadFolderNames(DIR* dir, std::vector<std::string>* names) {
  names->clear();
  errno = 0;
  while (const struct dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
      names->emplace_back(e->d_name);
    }
    errno = 0;
  }
  const int err = errno;
  ::closedir(dir);
  std::sort(names->begin(), names->end());
  return err;
}

std::vector<std::string> StartUp(int argc, char** argv) { return {argv, argv + argc}; }

void KeepFreedMemoryMapped() { mallopt(M_TRIM_THRESHOLD, 32 << 20); }

std::string LastModifiedText(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "";
  std::tm tm{};
  const time_t t = st.st_mtime;
  if (::localtime_r(&t, &tm) == nullptr) return "";
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  return buf;
}

bool LookAt(const std::string& path, bool follow, Entry* entry, std::string* error) {
  struct stat st;
  const int rc = follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (rc != 0) {
    *error = std::strerror(errno);
    return false;
  }
  entry->type = TypeOfMode(st.st_mode);
  entry->size = static_cast<uint64_t>(st.st_size);
  entry->id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return true;
}

std::string LinkTarget(const std::string& path) {
  std::string target(4096, '\0');
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
  target.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return target;
}

bool ListFolder(const std::string& folder, std::vector<std::string>* names, std::string* error) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  if (const int err = ReadFolderNames(dir, names); err != 0) {
    *error = std::strerror(err);
    return false;
  }
  return true;
}

namespace {

#ifdef _DIRENT_HAVE_D_TYPE
// A listing's type of an entry, when it gives one.
bool TypeOfListing(unsigned char d_type, Entry::Type* type) {
  switch (d_type) {
    case DT_REG:
      *type = Entry::Type::kRegular;
      return true;
    case DT_DIR:
      *type = Entry::Type::kFolder;
      return true;
    case DT_LNK:
      *type = Entry::Type::kLink;
      return true;
    case DT_CHR:
      *type = Entry::Type::kCharDevice;
      return true;
    case DT_BLK:
      *type = Entry::Type::kBlockDevice;
      return true;
    case DT_FIFO:
      *type = Entry::Type::kFifo;
      return true;
    case DT_SOCK:
      *type = Entry::Type::kSocket;
      return true;
    default:
      return false;  // DT_UNKNOWN: the file system does not say
  }
}
#endif

}  // namespace

bool ListFolderEntries(const std::string& folder, std::vector<FolderEntry>* entries,
                       std::string* error) {
  entries->clear();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  errno = 0;
  while (const struct dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
      FolderEntry entry;
      entry.name = e->d_name;
#ifdef _DIRENT_HAVE_D_TYPE
      entry.type_known = TypeOfListing(e->d_type, &entry.type);
#endif
      entries->push_back(std::move(entry));
    }
    errno = 0;
  }
  const int err = errno;
  ::closedir(dir);
  if (err != 0) {
    *error = std::strerror(err);
    return false;
  }
  return true;
}

std::string JoinEntry(const std::string& folder, const std::string& name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::unique_ptr<ByteStream> StandardInput() {
  return std::make_unique<DescriptorStream>(STDIN_FILENO, false);
}

std::unique_ptr<ByteStream> OpenStream(const std::string& path, bool regular_only,
                                       std::string* error) {
  const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (regular_only ? O_NONBLOCK : 0);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    *error = std::strerror(errno);
    return nullptr;
  }
  struct stat now;
  if (regular_only && (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode))) {
    ::close(fd);
    *error = "changed while being opened";
    return nullptr;
  }
  return std::make_unique<DescriptorStream>(fd, true);
}

std::unique_ptr<Source> OpenBlockDevice(const std::string& path, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *error = std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<BlockDeviceSource>(fd);
}

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

bool WriteText(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && !std::ferror(stream);
}

bool GetEnv(const char* name, std::string* value) {
  const char* v = std::getenv(name);
  if (v == nullptr) return false;
  *value = v;
  return true;
}

}  // namespace sorn::host
