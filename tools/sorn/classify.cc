#include "classify.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace sorn::cli {
namespace {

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

// A stream read from `fd` to its end; the descriptor is closed with the
// source when `owned`.
class DescriptorReader {
 public:
  DescriptorReader(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~DescriptorReader() {
    if (owned_) ::close(fd_);
  }
  DescriptorReader(const DescriptorReader&) = delete;
  DescriptorReader& operator=(const DescriptorReader&) = delete;

  Status operator()(char* out, size_t n, size_t* got) const {
    for (;;) {
      const ssize_t r = ::read(fd_, out, n);
      if (r >= 0) {
        *got = static_cast<size_t>(r);
        return Status();
      }
      if (errno != EINTR) return Status(Status::Code::kReadError, std::strerror(errno));
    }
  }

 private:
  int fd_;
  bool owned_;
};

std::unique_ptr<Source> StreamOf(int fd, bool owned) {
  auto reader = std::make_shared<DescriptorReader>(fd, owned);
  return std::make_unique<StreamSource>(
      [reader](char* out, size_t n, size_t* got) { return (*reader)(out, n, got); });
}

}  // namespace

std::unique_ptr<Source> OpenInput(const Input& input, Report* r) {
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
  if (S_ISFIFO(st.st_mode) && input.named) {
    // A named pipe is opened blocking, to wait for its writer as a reader
    // of it would, and read like standard input.
    const int fd = ::open(input.path.data(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Fail(r, std::strerror(errno));
    return StreamOf(fd, true);
  }
  if (!S_ISREG(st.st_mode)) {
    r->kind = Report::Kind::kSpecial;
    r->detail = SpecialKind(st.st_mode);
    return nullptr;
  }
  // One open for the head and the contents; read errors are reported.
  FileSource::Options options;
  options.keep_open = true;
  options.report_read_errors = true;
  auto file = std::make_unique<FileSource>(std::string(input.path), options);
  uint64_t size = 0;
  if (Status s = file->Size(&size); !s.ok()) return Fail(r, s.message());
  if (!file->regular()) return Fail(r, "changed while being opened");  // replaced since the look
  return file;
}

}  // namespace sorn::cli
