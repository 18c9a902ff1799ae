// The host layer's system calls on Windows. Every name is UTF-8 and goes to
// the wide calls by the platform layer's rule (platform/win32_names.h), so
// any letter, and a name past MAX_PATH, reaches the file it names.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#undef YieldProcessor

#include "host_os.h"
#include "platform/platform.h"
#include "platform/win32_names.h"

namespace sorn::host {
namespace {

std::string LastErrorText() {
  return platform::SystemErrorText(static_cast<int>(::GetLastError()));
}

bool Wide(const std::string& path, std::wstring* wide, std::string* error) {
  if (platform::WideName(path, wide)) return true;
  *error = platform::ErrorText(platform::kRefusedNotUtf8);
  return false;
}

class HandleStream : public ByteStream {
 public:
  HandleStream(HANDLE handle, bool owned) : handle_(handle), owned_(owned) {}
  ~HandleStream() override {
    if (owned_) ::CloseHandle(handle_);
  }
  HandleStream(const HandleStream&) = delete;
  HandleStream& operator=(const HandleStream&) = delete;

  Status Read(char* out, size_t n, size_t* got) override {
    *got = 0;
    DWORD done = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
    if (!::ReadFile(handle_, out, want, &done, nullptr)) {
      const DWORD error = ::GetLastError();
      // A pipe whose writer has gone is at its end.
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return Status();
      return Status::ReadError(platform::SystemErrorText(static_cast<int>(error)));
    }
    *got = done;
    return Status();
  }

 private:
  HANDLE handle_;
  bool owned_;
};

HANDLE OsHandle(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

void KeepFreedMemoryMapped() {}

std::string LastModifiedText(const std::string& path) {
  std::wstring wide;
  std::string error;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!Wide(path, &wide, &error) ||
      !::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
    return "";
  }
  FILETIME local;
  SYSTEMTIME t;
  if (!::FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) ||
      !::FileTimeToSystemTime(&local, &t)) {
    return "";
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02uT%02u:%02u:%02u", t.wYear, t.wMonth, t.wDay,
                t.wHour, t.wMinute, t.wSecond);
  return buf;
}

std::vector<std::string> StartUp(int argc, char** argv) {
  // No error box for a drive without a medium: such a name simply fails.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // Bytes pass unchanged: no "\r" added before "\n", no end at a 0x1A.
  ::_setmode(::_fileno(stdin), _O_BINARY);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  // The C run-time leaves standard output unbuffered on any character
  // device, NUL included, so that every piece of a record would be a
  // WriteFile of its own (under Wine a system call per byte): output that
  // is not a console is written in blocks, as the POSIX C library does for
  // a file or a pipe. A console is written whole records at a time by
  // WriteText.
  static char out_buffer[1 << 16];
  if (!IsConsole(::GetStdHandle(STD_OUTPUT_HANDLE))) {
    std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  }
  // The progress line redraws itself with terminal sequences.
  const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (IsConsole(err) && ::GetConsoleMode(err, &mode)) {
    ::SetConsoleMode(err, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }

  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  for (int i = 0; i < count; ++i) args.push_back(platform::Utf8Of(wide[i]));
  ::LocalFree(wide);
  return args;
}

bool LookAt(const std::string& path, bool follow, Entry* entry, std::string* error) {
  *entry = Entry();
  std::wstring wide;
  if (!Wide(path, &wide, error)) return false;
  // A reserved name with no such file in its folder is the device.
  if (!platform::ReservedDeviceName(path).empty() &&
      ::GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) {
    entry->type = Entry::Type::kCharDevice;
    return true;
  }
  // A plain file is told by its attributes alone, without a handle (under
  // Wine a handle costs a round trip to its server; a file's attributes do
  // not). Folders (whose identity a walk needs), links and devices are
  // opened below.
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data) &&
      (data.dwFileAttributes &
       (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0) {
    entry->type = Entry::Type::kRegular;
    entry->size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
  }
  // Opened for its attributes only: a folder too (backup semantics), a link
  // as itself unless followed.
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE h = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    *error = LastErrorText();
    return false;
  }
  const DWORD type = ::GetFileType(h);
  bool ok = true;
  if (type == FILE_TYPE_CHAR) {
    entry->type = Entry::Type::kCharDevice;
  } else if (type == FILE_TYPE_PIPE) {
    entry->type = Entry::Type::kFifo;
  } else {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(h, &info)) {
      *error = LastErrorText();
      ok = false;
    } else {
      FILE_ATTRIBUTE_TAG_INFO tag{};
      const bool reparse =
          (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
          ::GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag) &&
          (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK ||
           tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT);
      if (!follow && reparse) {
        entry->type = Entry::Type::kLink;
      } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        entry->type = Entry::Type::kFolder;
      } else {
        entry->type = Entry::Type::kRegular;
      }
      entry->size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
      entry->id = {info.dwVolumeSerialNumber,
                   (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    }
  }
  ::CloseHandle(h);
  return ok;
}

std::string LinkTarget(const std::string& path) {
  std::wstring wide;
  std::string error;
  if (!Wide(path, &wide, &error)) return "";
  const HANDLE h = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "";
  std::wstring target(32768, L'\0');
  const DWORD n = ::GetFinalPathNameByHandleW(h, target.data(), static_cast<DWORD>(target.size()),
                                              FILE_NAME_NORMALIZED);
  ::CloseHandle(h);
  if (n == 0 || n >= target.size()) return "";
  target.resize(n);
  if (target.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    target = L"\\\\" + target.substr(8);
  } else if (target.rfind(L"\\\\?\\", 0) == 0 && target.size() < MAX_PATH + 4) {
    target = target.substr(4);
  }
  return platform::Utf8Of(target);
}

bool ListFolder(const std::string& folder, std::vector<std::string>* names, std::string* error) {
  std::vector<FolderEntry> entries;
  if (!ListFolderEntries(folder, &entries, error)) return false;
  for (FolderEntry& e : entries) names->push_back(std::move(e.name));
  return true;
}

bool ListFolderEntries(const std::string& folder, std::vector<FolderEntry>* entries,
                       std::string* error) {
  entries->clear();
  std::wstring pattern;
  if (!Wide(JoinEntry(folder, "*"), &pattern, error)) return false;
  WIN32_FIND_DATAW found;
  const HANDLE h = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                      FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) {
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return true;  // nothing in it
    *error = LastErrorText();
    return false;
  }
  do {
    if (std::wcscmp(found.cFileName, L".") == 0 || std::wcscmp(found.cFileName, L"..") == 0) {
      continue;
    }
    FolderEntry entry;
    entry.name = platform::Utf8Of(found.cFileName);
    // The listing's attributes tell a plain file and a folder. A reparse
    // point (a link, a junction, or a file of another kind behind one), a
    // device, and a name that the system would take for a device are
    // looked at by name.
    const DWORD attributes = found.dwFileAttributes;
    if ((attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0 &&
        platform::ReservedDeviceName(entry.name).empty()) {
      entry.type_known = true;
      entry.type = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Entry::Type::kFolder
                                                                : Entry::Type::kRegular;
    }
    entries->push_back(std::move(entry));
  } while (::FindNextFileW(h, &found));
  const DWORD last = ::GetLastError();
  ::FindClose(h);
  if (last != ERROR_NO_MORE_FILES) {
    *error = platform::SystemErrorText(static_cast<int>(last));
    return false;
  }
  return true;
}

// A file is opened by its whole name (the wide calls have no open relative
// to a folder's handle), with one CreateFileW; nothing is kept between files.
struct FileOpener::Folder {};
FileOpener::FileOpener() = default;
FileOpener::~FileOpener() = default;
FileOpener::FileOpener(FileOpener&&) noexcept = default;
FileOpener& FileOpener::operator=(FileOpener&&) noexcept = default;

std::unique_ptr<Source> FileOpener::OpenRegular(const std::string& path, size_t) {
  FileSource::Options options;
  options.keep_open = true;
  options.report_read_errors = true;
  auto file = std::make_unique<FileSource>(path, options);
  uint64_t size = 0;
  if (!file->Open().ok() || !file->regular() || !file->Size(&size).ok() || size == 0) {
    return nullptr;
  }
  return file;
}

std::string JoinEntry(const std::string& folder, const std::string& name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':') {
    path += '\\';
  }
  path += name;
  return path;
}

std::unique_ptr<ByteStream> StandardInput() {
  return std::make_unique<HandleStream>(::GetStdHandle(STD_INPUT_HANDLE), false);
}

std::unique_ptr<ByteStream> OpenStream(const std::string& path, bool regular_only,
                                       std::string* error) {
  std::wstring wide;
  if (!Wide(path, &wide, error)) return nullptr;
  // A reserved name that LookAt took for the device is opened as one.
  const std::string device = platform::ReservedDeviceName(path);
  if (!device.empty() && ::GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) {
    wide.assign(L"\\\\.\\");
    wide.append(device.begin(), device.end());
  }
  const HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    *error = LastErrorText();
    return nullptr;
  }
  if (regular_only && ::GetFileType(h) != FILE_TYPE_DISK) {
    ::CloseHandle(h);
    *error = "changed while being opened";
    return nullptr;
  }
  return std::make_unique<HandleStream>(h, true);
}

std::unique_ptr<Source> OpenBlockDevice(const std::string&, std::string* error) {
  *error = "this build does not read disks as devices";
  return nullptr;
}

bool IsTerminal(std::FILE* stream) { return IsConsole(OsHandle(stream)); }

bool WriteText(std::FILE* stream, std::string_view text) {
  // Whether the stream is a console is asked once per stream.
  static const bool out_console = IsTerminal(stdout);
  static const bool err_console = IsTerminal(stderr);
  const bool console = stream == stdout ? out_console : stream == stderr ? err_console : false;
  if (!console) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && !std::ferror(stream);
  }
  std::fflush(stream);
  std::wstring wide;
  if (!text.empty()) {
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    wide.resize(static_cast<size_t>(std::max(n, 0)));
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  }
  const HANDLE h = OsHandle(stream);
  size_t done = 0;
  while (done < wide.size()) {
    DWORD wrote = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 8192));
    if (!::WriteConsoleW(h, wide.data() + done, want, &wrote, nullptr) || wrote == 0) return false;
    done += wrote;
  }
  return true;
}

bool GetEnv(const char* name, std::string* value) {
  std::wstring wide_name;
  for (const char* p = name; *p; ++p) wide_name.push_back(static_cast<wchar_t>(*p));
  const wchar_t* v = ::_wgetenv(wide_name.c_str());
  if (v == nullptr) return false;
  *value = platform::Utf8Of(v);
  return true;
}

}  // namespace sorn::host
