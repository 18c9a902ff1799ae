// POSIX file operations, the Windows-1252 case mapping and the yield.
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "platform/platform.h"

namespace sorn::platform {
namespace {

struct UpperTable {
  uint8_t map[256];
  constexpr UpperTable() : map() {
    for (int b = 0; b < 256; ++b) map[b] = static_cast<uint8_t>(b);
    for (int b = 'a'; b <= 'z'; ++b) map[b] = static_cast<uint8_t>(b - 0x20);
    map[0x9A] = 0x8A;  // s caron
    map[0x9C] = 0x8C;  // oe
    map[0x9E] = 0x8E;  // z caron
    map[0xFF] = 0x9F;  // y diaeresis
    for (int b = 0xE0; b <= 0xFE; ++b) {
      if (b != 0xF7) map[b] = static_cast<uint8_t>(b - 0x20);  // 0xF7 is the division sign
    }
  }
};
constexpr UpperTable kUpper;

}  // namespace

bool Open(std::string_view name, FileHandle* out, int* error, NameText) {
  *out = FileHandle();
  const auto refuse = [error](int why) {
    if (error) *error = why;
    return false;
  };
  if (const int refused = RefusedName(name); refused != 0) return refuse(refused);
  const std::string path(name);
  // O_NONBLOCK: a FIFO without a writer must not hang the open. Nothing is
  // ever read from what is not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return refuse(errno);
  struct stat st;
  const bool stat_failed = ::fstat(fd, &st) != 0;
  if (stat_failed || S_ISDIR(st.st_mode)) {
    const int why = stat_failed ? errno : kRefusedFolder;
    ::close(fd);
    return refuse(why);
  }
  out->os_handle = fd;
  out->disk_file = S_ISREG(st.st_mode);
  out->size_known = out->disk_file && st.st_size >= 0;
  out->size = out->size_known ? static_cast<uint64_t>(st.st_size) : 0;
  return true;
}

uint64_t Size(const FileHandle& file) {
  if (!file.disk_file) return 0;
  struct stat st;
  if (::fstat(static_cast<int>(file.os_handle), &st) != 0 || st.st_size < 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

size_t Read(const FileHandle& file, uint8_t* buffer, size_t n, int* error) {
  if (n == 0) return 0;
  if (!file.disk_file) {
    std::memset(buffer, 0, n);
    return 0;
  }
  const int fd = static_cast<int>(file.os_handle);
  size_t done = 0;
  // One request for the whole range; the loop only resumes a read that the
  // kernel split (signals, very large ranges).
  while (done < n) {
    const ssize_t got = ::read(fd, buffer + done, n - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (error) *error = errno;
      return done;  // a read error: the rest keeps the caller's bytes
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  std::memset(buffer + done, 0, n - done);
  return done;
}

void SetPosition(const FileHandle& file, uint64_t offset) {
  if (!file.disk_file) return;
  ::lseek(static_cast<int>(file.os_handle), static_cast<off_t>(offset), SEEK_SET);
}

void Close(FileHandle* file) {
  if (file->os_handle >= 0) ::close(static_cast<int>(file->os_handle));
  *file = FileHandle();
}

std::string SystemErrorText(int error) { return std::strerror(error); }

void UpperCaseInPlace(uint8_t* data, size_t n) {
  for (size_t i = 0; i < n; ++i) data[i] = kUpper.map[data[i]];
}

void YieldProcessor() { ::sched_yield(); }

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
}  // namespace

char* AllocateBuffer(size_t n) {
  if (n < kHugePage) return new char[n];
  // On huge-page bounds, and whole huge pages, so that the advice covers
  // all of it; the pages are taken only as the buffer is written.
  const size_t whole = (n + kHugePage - 1) / kHugePage * kHugePage;
  void* p = ::operator new[](whole, std::align_val_t(kHugePage));
#ifdef MADV_HUGEPAGE
  ::madvise(p, whole, MADV_HUGEPAGE);  // advice only: refused, it changes nothing
#endif
  return static_cast<char*>(p);
}

void FreeBuffer(char* buffer, size_t n) {
  if (n < kHugePage) {
    delete[] buffer;
  } else {
    ::operator delete[](buffer, std::align_val_t(kHugePage));
  }
}

bool BackslashSeparates() { return false; }

std::string JoinPath(std::string_view folder, std::string_view file) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(file);
  return path;
}

}  // namespace sorn::platform
