// The operating system as the host layer sees it: looking at a name without
// opening it, listing a folder, reading a stream (standard input, a name
// list, a pipe or a device), the command line and the standard streams. One
// implementation file per system (host_os_posix.cc, host_os_win32.cc); the
// rest of the host layer knows no system. Names are UTF-8 on Windows (wide
// calls, the "\\?\" form for long names) and bytes on POSIX.
#ifndef SORN_TOOLS_COMMON_HOST_OS_H_
#define SORN_TOOLS_COMMON_HOST_OS_H_

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sorn/source.h"
#include "sorn/status.h"

namespace sorn::host {

// Called first by a tool's main: the arguments as UTF-8 text (on Windows
// read from the wide command line, whatever the code page), with standard
// input and output set to pass bytes unchanged.
std::vector<std::string> StartUp(int argc, char** argv);

// Memory freed at the top of the heap stays mapped (up to 32 MiB) rather
// than going back to the system at once, for a process that frees and
// allocates the same buffers for every archive member; where the C library
// has no such setting, nothing.
void KeepFreedMemoryMapped();

// When the file itself (not a link's target) last changed, in local time as
// "2024-01-31T17:05:09"; empty when it cannot be told.
std::string LastModifiedText(const std::string& path);

// What a name is, looked at without opening it for reading.
struct Entry {
  enum class Type {
    kRegular,
    kFolder,
    kLink,        // a symbolic link; on Windows any reparse point (a junction too)
    kCharDevice,  // on Windows also a reserved device name (CON, NUL, COM1...)
    kBlockDevice,
    kFifo,
    kSocket,
    kOther,
  };
  Type type = Type::kOther;
  uint64_t size = 0;
  // Tells one folder from another: device and inode, or volume serial and
  // file index.
  std::pair<uint64_t, uint64_t> id{0, 0};
};

// Looks at `path`, through a final link when `follow`; false with the
// reason in `*error`.
bool LookAt(const std::string& path, bool follow, Entry* entry, std::string* error);

// Where the link `path` points (empty when that cannot be read).
std::string LinkTarget(const std::string& path);

// The names in `folder`, "." and ".." left out, in no order; false with
// the reason.
bool ListFolder(const std::string& folder, std::vector<std::string>* names, std::string* error);

// One entry of a folder's listing: its name, and its type when the listing
// tells it (without a look of its own at the name).
struct FolderEntry {
  std::string name;
  bool type_known = false;
  Entry::Type type = Entry::Type::kOther;
};

// The entries of `folder`, "." and ".." left out, in no order; false with
// the reason. Where the system's listing gives no types, none is known.
bool ListFolderEntries(const std::string& folder, std::vector<FolderEntry>* entries,
                       std::string* error);

// folder + the system's separator (unless the folder ends in one) + name.
std::string JoinEntry(const std::string& folder, const std::string& name);

// Opens regular files for reading as sources, one path lookup each where
// the system allows: a file found by a walk is opened by its name within
// the folder, which the opener keeps open from one file to the next. One
// per thread; what it opens may be used on any thread.
class FileOpener {
 public:
  FileOpener();
  ~FileOpener();
  FileOpener(FileOpener&&) noexcept;
  FileOpener& operator=(FileOpener&&) noexcept;

  // The regular file `path` with bytes in it, as a source whose size is the
  // one its open took and which reads and reports read errors as
  // FileSource does. When `name_at` > 0, path[0, name_at) is the folder a
  // walk listed (with its separator) and the rest the name within it, and
  // a link is not followed. Null when that is not what the name is now (it
  // cannot be opened, it is not a regular file, or it has size 0): the
  // caller then looks at it the longer way.
  std::unique_ptr<Source> OpenRegular(const std::string& path, size_t name_at);

 private:
  struct Folder;
  std::unique_ptr<Folder> folder_;  // the folder kept open, if any
};

// Bytes read in order to the end: standard input, a name list, a pipe, a
// device.
class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Up to `n` bytes into `out`; `*got` is 0 at the end.
  virtual Status Read(char* out, size_t n, size_t* got) = 0;
};

std::unique_ptr<ByteStream> StandardInput();

// Opens `path` for reading as a stream. A pipe is opened blocking, to wait
// for its writer as any reader of it would. With `regular_only` the open
// never blocks and what was opened must be a regular file (a name replaced
// since it was looked at fails). Null with the reason in `*error`.
std::unique_ptr<ByteStream> OpenStream(const std::string& path, bool regular_only,
                                       std::string* error);

// A block device read as a disk (its size, positioned reads); null with the
// reason where the system has none to read so.
std::unique_ptr<Source> OpenBlockDevice(const std::string& path, std::string* error);

// Whether `stream` is a terminal (a console window on Windows).
bool IsTerminal(std::FILE* stream);

// Writes the UTF-8 `text` to `stream`: the bytes unchanged to a file or a
// pipe; on a Windows console as wide text, so every character shows as it
// is. False when the stream refuses them.
bool WriteText(std::FILE* stream, std::string_view text);

// The value of the environment variable `name` as UTF-8, or false.
bool GetEnv(const char* name, std::string* value);

}  // namespace sorn::host

#endif  // SORN_TOOLS_COMMON_HOST_OS_H_
