#include "classify.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace sorn::cli {
namespace {

Report::Special SpecialOf(mode_t mode) {
  if (S_ISCHR(mode)) return Report::Special::kCharDevice;
  if (S_ISBLK(mode)) return Report::Special::kBlockDevice;
  if (S_ISFIFO(mode)) return Report::Special::kFifo;
  if (S_ISSOCK(mode)) return Report::Special::kSocket;
  return Report::Special::kNone;
}

std::string SpecialKind(mode_t mode) {
  if (S_ISCHR(mode)) return "character special";
  if (S_ISBLK(mode)) return "block special";
  if (S_ISSOCK(mode)) return "socket";
  if (S_ISFIFO(mode)) return "fifo (named pipe)";
  return "special file";
}

std::string LinkTarget(std::string_view path) {
  std::string target(4096, '\0');
  const ssize_t n = ::readlink(path.data(), target.data(), target.size());
  target.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return target;
}

std::unique_ptr<Source> Fail(Report* r, std::string why) {
  r->kind = Report::Kind::kError;
  r->detail = std::move(why);
  return nullptr;
}

// A stream read from `fd` to its end, or to `limit` bytes; the descriptor
// is closed with the source when `owned`.
class DescriptorReader {
 public:
  DescriptorReader(int fd, bool owned, uint64_t limit) : fd_(fd), owned_(owned), left_(limit) {}
  ~DescriptorReader() {
    if (owned_) ::close(fd_);
  }
  DescriptorReader(const DescriptorReader&) = delete;
  DescriptorReader& operator=(const DescriptorReader&) = delete;

  Status operator()(char* out, size_t n, size_t* got) {
    *got = 0;
    n = static_cast<size_t>(std::min<uint64_t>(n, left_));
    if (n == 0) return Status();
    for (;;) {
      const ssize_t r = ::read(fd_, out, n);
      if (r >= 0) {
        *got = static_cast<size_t>(r);
        left_ -= *got;
        return Status();
      }
      if (errno != EINTR) return Status(Status::Code::kReadError, std::strerror(errno));
    }
  }

 private:
  int fd_;
  bool owned_;
  uint64_t left_;
};

std::unique_ptr<Source> StreamOf(int fd, bool owned, uint64_t limit = UINT64_MAX) {
  auto reader = std::make_shared<DescriptorReader>(fd, owned, limit);
  return std::make_unique<StreamSource>(
      [reader](char* out, size_t n, size_t* got) { return (*reader)(out, n, got); });
}

// A block device read as a disk: its size, and positioned reads.
class BlockDeviceSource : public Source {
 public:
  explicit BlockDeviceSource(int fd) : fd_(fd) {}
  ~BlockDeviceSource() override { ::close(fd_); }
  BlockDeviceSource(const BlockDeviceSource&) = delete;
  BlockDeviceSource& operator=(const BlockDeviceSource&) = delete;

  Status Size(uint64_t* size) override {
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (end < 0) return Status(Status::Code::kReadError, std::strerror(errno));
    *size = static_cast<uint64_t>(end);
    return Status();
  }
  Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override {
    *got = 0;
    while (*got < n) {
      const ssize_t r = ::pread(fd_, out + *got, n - *got, static_cast<off_t>(offset + *got));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return Status(Status::Code::kReadError, std::strerror(errno));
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

std::unique_ptr<Source> OpenInput(const Input& input, bool special_files, Report* r) {
  if (input.is_stdin) return StreamOf(STDIN_FILENO, false);
  struct stat st;
  const int rc = input.follow ? ::stat(input.path.data(), &st) : ::lstat(input.path.data(), &st);
  if (rc != 0) return Fail(r, std::strerror(errno));
  if (S_ISLNK(st.st_mode)) {
    r->kind = Report::Kind::kLink;
    r->detail = LinkTarget(input.path);
    return nullptr;
  }
  if (S_ISDIR(st.st_mode)) {
    r->kind = Report::Kind::kFolder;
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    r->special = SpecialOf(st.st_mode);
    const bool readable = S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode);
    if (!special_files || !input.named || !readable) {
      // Not opened: opening a pipe waits for its writer, and opening a
      // device may act on it (a tape rewinds).
      r->kind = Report::Kind::kSpecial;
      r->detail = SpecialKind(st.st_mode);
      return nullptr;
    }
    // Asked for: a pipe is opened blocking, to wait for its writer as a
    // reader of it would, and read like standard input.
    const int fd = ::open(input.path.data(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Fail(r, std::strerror(errno));
    if (S_ISBLK(st.st_mode)) return std::make_unique<BlockDeviceSource>(fd);
    return StreamOf(fd, true, S_ISCHR(st.st_mode) ? kDeviceBytes : UINT64_MAX);
  }
  if (st.st_size == 0) {
    // Size 0 says nothing of a file in /proc or /sys: read what it gives,
    // in bounded memory as standard input is, and for its first
    // kDeviceBytes at most (some of them never end). An empty file reads as
    // empty all the same.
    const int fd = ::open(input.path.data(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return Fail(r, std::strerror(errno));
    struct stat now;
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
      ::close(fd);
      return Fail(r, "changed while being opened");
    }
    return StreamOf(fd, true, kDeviceBytes);
  }
  // One open for the head and the contents; read errors are reported.
  FileSource::Options options;
  options.keep_open = true;
  options.report_read_errors = true;
  auto file = std::make_unique<FileSource>(std::string(input.path), options);
  if (Status s = file->Open(); !s.ok()) return Fail(r, s.message());
  if (!file->regular()) return Fail(r, "changed while being opened");  // replaced since the look
  return file;
}

}  // namespace sorn::cli
