// The operating-system layer: the only code that knows whether it runs on
// POSIX or Win32. One implementation file per platform is chosen by CMake.
//
// Files are opened for reading only, never created, and shared with other
// readers and writers. Every handle a caller opens it closes before its own
// exported call returns (ScopedFile does that).
#ifndef SORN_PLATFORM_PLATFORM_H_
#define SORN_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace sorn::platform {

struct FileHandle {
  intptr_t os_handle = -1;  // file descriptor or HANDLE
  bool disk_file = false;   // a regular file: size and positions are real
  // The size of a disk file when the open learnt it on its way (POSIX: the
  // fstat that tells a folder); Size() asks the system again.
  bool size_known = false;
  uint64_t size = 0;
};

// The text of a name on Windows: the library's four functions pass 8-bit
// text in the system's ANSI code page, which goes to the "A" calls as it
// stands (kSystem); the C++ face and the tools pass UTF-8, which is opened
// through the wide calls, a name of MAX_PATH characters or more in its
// "\\?\" form (kUtf8). POSIX takes every name as bytes.
enum class NameText { kSystem, kUtf8 };

// Opens `name` for shared reading. Fails for an empty name, a name holding
// "*" or "?", a folder, a name with no file behind it, or anything the
// platform refuses. Never blocks (a FIFO without writer opens at once, and
// reads as empty) and never shows a dialog. The position starts at 0. On
// failure `*error`, when given, is what ErrorText describes.
bool Open(std::string_view name, FileHandle* out, int* error = nullptr,
          NameText text = NameText::kSystem);

// Exact size of a regular file; 0 for anything else or on failure.
uint64_t Size(const FileHandle& file);

// Reads up to `n` bytes from the current position with one request into
// `buffer`. Bytes past the end of the file are set to 0; after a platform
// read error the unread bytes keep what the caller put there. Nothing is
// read from a handle that is not a disk file (the whole buffer reads as
// past the end). Returns the number of bytes that came from the file; after
// a read error `*error`, when given, is set (else left alone).
size_t Read(const FileHandle& file, uint8_t* buffer, size_t n, int* error = nullptr);

// Moves the position of a disk file; a no-op for anything else.
void SetPosition(const FileHandle& file, uint64_t offset);

void Close(FileHandle* file);

// Errors of Open and Read: the system's error numbers, and negative values
// for the layer's own refusals.
inline constexpr int kRefusedEmptyName = -1;
inline constexpr int kRefusedWildcard = -2;
inline constexpr int kRefusedZeroByte = -3;
inline constexpr int kRefusedFolder = -4;
inline constexpr int kRefusedNotUtf8 = -5;

// The refusal that Open gives `name` before asking the system, or 0: an
// empty name, a name holding "*" or "?", or one holding a zero byte (which
// would name another file than the one given).
inline int RefusedName(std::string_view name) {
  if (name.empty()) return kRefusedEmptyName;
  const auto holds = [name](char c) { return std::memchr(name.data(), c, name.size()) != nullptr; };
  if (holds('*') || holds('?')) return kRefusedWildcard;
  if (holds('\0')) return kRefusedZeroByte;
  return 0;
}

// The system's text for one of its error numbers, on one line.
std::string SystemErrorText(int error);

// One line saying what an error of Open or Read means ("No such file or
// directory", "is a folder").
inline std::string ErrorText(int error) {
  switch (error) {
    case kRefusedEmptyName:
      return "the name is empty";
    case kRefusedWildcard:
      return "the name holds \"*\" or \"?\"";
    case kRefusedZeroByte:
      return "the name holds a zero byte";
    case kRefusedFolder:
      return "is a folder";
    case kRefusedNotUtf8:
      return "the name is not UTF-8 text";
    default:
      return SystemErrorText(error);
  }
}

// Upper-cases in place by the case mapping of the ANSI code page: on Windows
// the system's (CharUpperBuffA), elsewhere Windows-1252's. The two builds
// agree wherever the system's ANSI code page is 1252 (Western systems, and
// Wine); under another code page Windows upper-cases the bytes above 0x7F
// by that page.
void UpperCaseInPlace(uint8_t* data, size_t n);

// Gives up the rest of the calling thread's time slice.
void YieldProcessor();

// Memory for a large buffer that is filled by reads (the ScanText): where
// the system offers it, in huge pages, so that the first touch of 10 MiB
// costs a few faults rather than thousands. Its bytes are not set. Give it
// back with FreeBuffer and the same size.
char* AllocateBuffer(size_t n);
void FreeBuffer(char* buffer, size_t n);

// Whether the processor, and the system's saving of its registers, allow
// the instructions that the string search may choose at run time: SSSE3
// (byte shuffles), AVX2, and AVX-512 with its byte instructions (BW) and
// byte permutes (VBMI). False on processors other than x86.
bool CpuHasSsse3();
bool CpuHasAvx2();
bool CpuHasAvx512vbmi();

// Whether "\" separates the parts of a name (Windows) rather than being a
// character that a name may hold (POSIX).
bool BackslashSeparates();

// folder + separator + file, by the platform's rule: POSIX appends "/" to a
// non-empty folder that does not end in "/"; Windows appends "\" unless the
// folder ends in "\" or ":". Never cut: the whole path is opened.
std::string JoinPath(std::string_view folder, std::string_view file);

// Closes the file when it goes out of scope.
class ScopedFile {
 public:
  ScopedFile() = default;
  ~ScopedFile() { Close(&handle_); }
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;

  bool Open(std::string_view name, int* error = nullptr, NameText text = NameText::kSystem) {
    return platform::Open(name, &handle_, error, text);
  }
  const FileHandle& handle() const { return handle_; }

 private:
  FileHandle handle_;
};

}  // namespace sorn::platform

#endif  // SORN_PLATFORM_PLATFORM_H_
