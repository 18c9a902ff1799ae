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

namespace sorn::host {
namespace {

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
    *got = 0;
    while (*got < n) {
      const ssize_t r = ::pread(fd_, out + *got, n - *got, static_cast<off_t>(offset + *got));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return Status::ReadError(std::strerror(errno));
      if (r == 0) break;
      *got += static_cast<size_t>(r);
    }
    std::memset(out + *got, 0, n - *got);
    return Status();
  }

 private:
  int fd_;
};

}  // namespace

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
