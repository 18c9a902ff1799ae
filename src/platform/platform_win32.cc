// Win32 file operations, upper-casing by the ANSI code page, and the yield.
//
// The library's names cross as 8-bit ANSI text and go to the "A" functions
// unchanged; the system converts them. The C++ face's names are UTF-8 and go
// to the "W" functions (win32_names.h). Every file call runs under an error mode that keeps
// the system from showing a critical-error or open-file box (a drive with no
// medium, a drive that does not exist), so such cases are plain failures.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

// winnt.h defines YieldProcessor() as a macro (a pause instruction); the
// platform layer's function of that name is the Sleep(0) below.
#undef YieldProcessor

#include "platform/platform.h"
#include "platform/win32_names.h"

namespace sorn::platform {
namespace {

constexpr UINT kQuietErrorMode = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;

// Runs one file call with the quiet error mode and the last error cleared
// before it; gives the call's result and the last error read right after
// it. The previous error mode is restored whatever the call did.
template <typename Call>
auto Quietly(Call call) {
  const UINT previous = ::SetErrorMode(kQuietErrorMode);
  ::SetLastError(0);
  auto result = call();
  const DWORD error = ::GetLastError();
  ::SetErrorMode(previous);
  return std::pair{result, error};
}

HANDLE AsHandle(const FileHandle& file) { return reinterpret_cast<HANDLE>(file.os_handle); }

}  // namespace

std::string ReservedDeviceName(std::string_view name) {
  if (name.rfind("\\\\?\\", 0) == 0) return "";
  const size_t slash = name.find_last_of("\\/:");
  std::string base(name.substr(slash == std::string_view::npos ? 0 : slash + 1));
  base = base.substr(0, base.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  const bool numbered = base.size() == 4 &&
                        (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
                        base[3] >= '1' && base[3] <= '9';
  const bool named = base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" ||
                     base == "CONIN$" || base == "CONOUT$";
  return numbered || named ? base : "";
}

namespace {

// The absolute form of `wide` (GetFullPathNameW), or false.
bool FullPath(const std::wstring& wide, std::wstring* full) {
  const DWORD need = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (need == 0) return false;
  full->assign(need, L'\0');
  const DWORD got = ::GetFullPathNameW(wide.c_str(), need, full->data(), nullptr);
  if (got == 0 || got >= need) return false;
  full->resize(got);
  return true;
}

std::wstring Verbatim(const std::wstring& full) {
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
  return L"\\\\?\\" + full;
}

}  // namespace

bool WideName(std::string_view name, std::wstring* wide) {
  wide->clear();
  if (name.empty()) return true;
  const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                      static_cast<int>(name.size()), nullptr, 0);
  if (n <= 0) return false;
  wide->resize(static_cast<size_t>(n));
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()),
                        wide->data(), n);
  if (wide->rfind(L"\\\\?\\", 0) == 0) return true;  // verbatim already
  for (wchar_t& c : *wide) {
    if (c == L'/') c = L'\\';
  }
  // The last part as it stands, when the system would change it.
  const size_t cut = wide->find_last_of(L"\\:");
  const std::wstring last = wide->substr(cut == std::wstring::npos ? 0 : cut + 1);
  const bool altered = (!last.empty() && last != L"." && last != L".." &&
                        (last.back() == L'.' || last.back() == L' ')) ||
                       !ReservedDeviceName(name).empty();
  std::wstring full;
  if (altered) {
    std::wstring folder = cut == std::wstring::npos ? L"." : wide->substr(0, cut + 1);
    if (!FullPath(folder, &full)) return true;  // left as it is: the open says what is wrong
    if (full.back() != L'\\') full.push_back(L'\\');
    *wide = Verbatim(full + last);
    return true;
  }
  if (wide->size() < kLongName || !FullPath(*wide, &full)) return true;
  *wide = Verbatim(full);
  return true;
}

std::string Utf8Of(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(std::max(n, 0)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), s.data(), n,
                        nullptr, nullptr);
  return s;
}

bool Open(std::string_view name, FileHandle* out, int* error, NameText text) {
  *out = FileHandle();
  const auto refuse = [error](int why) {
    if (error) *error = why;
    return false;
  };
  if (const int refused = RefusedName(name); refused != 0) return refuse(refused);
  const std::string path(name);  // the whole name: never cut to MAX_PATH here
  std::wstring wide;
  if (text == NameText::kUtf8 && !WideName(name, &wide)) return refuse(kRefusedNotUtf8);

  // OPEN_EXISTING: a name with no file behind it fails and is never created.
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened either.
  // The tools' opens (UTF-8 names) read a file from its start to its end:
  // the system is told so, and a handle just made is at offset 0 already,
  // so no move is asked for (under Wine each call counts, in a walk of
  // thousands of files).
  const auto [handle, open_error] = Quietly([&] {
    return text == NameText::kUtf8
               ? ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)
               : ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  });
  if (handle == INVALID_HANDLE_VALUE) return refuse(static_cast<int>(open_error));

  const DWORD type = Quietly([&] { return ::GetFileType(handle); }).first;
  out->os_handle = reinterpret_cast<intptr_t>(handle);
  out->disk_file = type == FILE_TYPE_DISK;
  if (text == NameText::kSystem) SetPosition(*out, 0);
  return true;
}

uint64_t Size(const FileHandle& file) {
  if (!file.disk_file) return 0;
  DWORD high = 0;
  const auto [low, error] = Quietly([&] { return ::GetFileSize(AsHandle(file), &high); });
  // INVALID_FILE_SIZE is also the low half of a real size: only the last
  // error tells a failure.
  if (low == INVALID_FILE_SIZE && error != NO_ERROR) return 0;
  return (static_cast<uint64_t>(high) << 32) | low;
}

size_t Read(const FileHandle& file, uint8_t* buffer, size_t n, int* error) {
  if (n == 0) return 0;
  if (!file.disk_file) {
    std::memset(buffer, 0, n);
    return 0;
  }
  // One ReadFile for the whole range. Only a range beyond what a DWORD
  // counts (impossible in a 32-bit process) is split.
  size_t done = 0;
  while (done < n) {
    const DWORD want = static_cast<DWORD>(std::min<size_t>(n - done, MAXDWORD));
    DWORD got = 0;
    const auto [ok, read_error] =
        Quietly([&] { return ::ReadFile(AsHandle(file), buffer + done, want, &got, nullptr); });
    done += got;
    if (!ok) {
      if (error) *error = static_cast<int>(read_error);
      return done;  // a read error: the rest keeps the caller's bytes
    }
    if (got < want) break;  // end of file
  }
  std::memset(buffer + done, 0, n - done);
  return done;
}

void SetPosition(const FileHandle& file, uint64_t offset) {
  if (!file.disk_file) return;
  LONG high = static_cast<LONG>(offset >> 32);
  const LONG low = static_cast<LONG>(offset & 0xFFFFFFFFu);
  // A refused move leaves the position where it was; nothing to report.
  Quietly([&] { return ::SetFilePointer(AsHandle(file), low, &high, FILE_BEGIN); });
}

void Close(FileHandle* file) {
  if (AsHandle(*file) != INVALID_HANDLE_VALUE) {
    Quietly([&] { return ::CloseHandle(AsHandle(*file)); });
  }
  *file = FileHandle();
}

std::string SystemErrorText(int error) {
  char text[512] = {};
  const DWORD n =
      ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
  std::string s(text, n);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == '.')) s.pop_back();
  return s.empty() ? "Windows error " + std::to_string(error) : s;
}

void UpperCaseInPlace(uint8_t* data, size_t n) {
  // The whole buffer, zero bytes included: CharUpperBuffA goes by the count.
  while (n > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(n, MAXDWORD));
    ::CharUpperBuffA(reinterpret_cast<LPSTR>(data), chunk);
    data += chunk;
    n -= chunk;
  }
}

void YieldProcessor() { ::Sleep(0); }

// Huge pages need a privilege that a library cannot count on: plain memory.
char* AllocateBuffer(size_t n) { return new char[n]; }

void FreeBuffer(char* buffer, size_t) { delete[] buffer; }

bool BackslashSeparates() { return true; }

std::string JoinPath(std::string_view folder, std::string_view file) {
  // "\" and ":" end a folder as they stand ("C:" is the current folder of
  // drive C); "/" does not, so "D:/defs/" gives "D:/defs/\SornDefs.SRN",
  // which the system reads as the same file.
  std::string path(folder);
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path.push_back('\\');
  path.append(file);
  return path;
}

}  // namespace sorn::platform
