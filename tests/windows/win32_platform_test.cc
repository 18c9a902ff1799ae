// Cases of the Win32 platform layer that only Windows has: drive letters and
// "\" in pack folders, share modes, devices, missing drives, error modes.
// The cases both platforms share are in tests/unit/platform_test.cc.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#undef YieldProcessor

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/session.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace sorn::platform {
namespace {

using testing::Def;
using testing::Pack;
using testing::TempDir;

// A folder directly on the C: drive (under Wine: the prefix's drive_c),
// removed with its files at the end.
class DriveCFolder {
 public:
  // The process id in the name keeps test processes that run at the same time in separate folders.
  DriveCFolder()
      : path_("C:\\sorn-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
              std::to_string(::GetTickCount())) {
    ::CreateDirectoryA(path_.c_str(), nullptr);
  }
  // RemoveDirectoryA removes only an empty folder, so the files go first. A file that did not come
  // from Write, or a handle still open on one, would leave the folder behind.
  ~DriveCFolder() {
    for (const std::string& f : files_) ::DeleteFileA(f.c_str());
    ::RemoveDirectoryA(path_.c_str());
  }
  const std::string& path() const { return path_; }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string file = path_ + "\\" + name;
    const HANDLE h = ::CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    // WriteFile needs somewhere to put the count when it gets no OVERLAPPED, even though nothing
    // reads it here.
    DWORD written = 0;
    if (h != INVALID_HANDLE_VALUE) {
      ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
      ::CloseHandle(h);
    }
    files_.push_back(file);
    return file;
  }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

// Two definitions, so that a LoadDefsPack result of 2 means the whole pack was read.
std::string TwoDefinitionPack() {
  return Pack({Def("One", "ONE").Pattern(0, "1"), Def("Two", "TWO").Pattern(0, "2")});
}

TEST(Win32PlatformTest, JoinKeepsBackslashAndColon) {
  const struct {
    const char* folder;
    // JoinPath adds "\" unless the folder is empty or already ends in "\" or ":". A final "/" does
    // not count as a separator, so "D:/defs/" gets both. After "C:" a backslash would change the
    // meaning from the drive's current folder to its root.
    const char* path;
  } cases[] = {
      {"C:\\defs", "C:\\defs\\SornDefs.SRN"},
      {"C:\\defs\\", "C:\\defs\\SornDefs.SRN"},
      {"C:", "C:SornDefs.SRN"},  // the current folder of drive C
      {"D:/defs/", "D:/defs/\\SornDefs.SRN"},
      {"defs", "defs\\SornDefs.SRN"},
      {"", "SornDefs.SRN"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c.folder, "SornDefs.SRN"), c.path) << c.folder;
  // 300 letters are past MAX_PATH (260). With the separator and the 12 characters of
  // "SornDefs.SRN" the result must be 313 long.
  const std::string deep(300, 'd');
  EXPECT_EQ(JoinPath(deep, "SornDefs.SRN").size(), 300u + 1 + 12);  // never cut
}

TEST(Win32PlatformTest, PackFolderWithOrWithoutTrailingBackslash) {
  DriveCFolder dir;
  dir.Write("SornDefs.SRN", TwoDefinitionPack());
  // The "/" case reaches the system as "/\" before the file name, which Windows takes as a single
  // separator.
  for (const std::string& folder : {dir.path(), dir.path() + "\\", dir.path() + "/"}) {
    Session session;
    EXPECT_EQ(session.LoadDefsPack(folder.c_str()), 2) << folder;
  }
  // "C:" alone names the current folder of drive C.
  char previous[MAX_PATH];
  ::GetCurrentDirectoryA(MAX_PATH, previous);
  // The current folder belongs to the whole process, so it is put back before `dir` goes out of
  // scope: Windows does not remove a folder that is some process's current one.
  ASSERT_TRUE(::SetCurrentDirectoryA(dir.path().c_str()));
  Session session;
  EXPECT_EQ(session.LoadDefsPack("C:"), 2);
  ::SetCurrentDirectoryA(previous);
}

TEST(Win32PlatformTest, WildcardNamesFailEvenWhenAFileWouldMatch) {
  DriveCFolder dir;
  dir.Write("SornDefs.SRN", TwoDefinitionPack());
  FileHandle h;
  // A search call such as FindFirstFile would match the pack with each of these patterns. Open
  // must take the name literally, and no Windows file name can hold "?" or "*".
  for (const std::string& name :
       {dir.path() + "\\SornDefs.SR?", dir.path() + "\\*.SRN", dir.path() + "\\*"}) {
    EXPECT_FALSE(Open(name, &h)) << name;
  }
  Session session;
  EXPECT_EQ(session.LoadDefsPack((dir.path() + "\\?").c_str()), 0);
}

TEST(Win32PlatformTest, FoldersAndMissingFilesFailAndNothingIsCreated) {
  DriveCFolder dir;
  FileHandle h;
  // An existing folder must fail with and without its final backslash, and so must the root of a
  // drive.
  for (const std::string& name :
       {dir.path(), dir.path() + "\\", std::string("C:\\"), std::string("C:\\windows")}) {
    EXPECT_FALSE(Open(name, &h)) << name;
  }
  const std::string missing = dir.path() + "\\missing.bin";
  EXPECT_FALSE(Open(missing, &h));
  // INVALID_FILE_ATTRIBUTES means that nothing has this name, so the failed open did not create
  // the file.
  EXPECT_EQ(::GetFileAttributesA(missing.c_str()), INVALID_FILE_ATTRIBUTES);
  Session session;
  EXPECT_EQ(session.LoadDefsPack(dir.path().c_str()), 0);
  EXPECT_EQ(::GetFileAttributesA((dir.path() + "\\SornDefs.SRN").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Win32PlatformTest, FileHeldOpenForWritingWithSharedReadingCanBeSubmitted) {
  TempDir dir;
  const std::string path = dir.File("busy.bin");
  // The writer's share mode admits readers, but a reader must in turn share writing, since this
  // handle has write access. An open without FILE_SHARE_WRITE would end in a sharing violation
  // here.
  const HANDLE writer = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(writer, "2 first", 7, &written, nullptr));

  Session session;
  EXPECT_EQ(testing::Ok(session.SubmitFile(path.c_str())), 1);
  EXPECT_EQ(session.engine().head(), "2 first");

  // The bytes present at the time of the read are the ones read.
  ASSERT_TRUE(::WriteFile(writer, " and more", 9, &written, nullptr));
  // The second write goes on at the handle's position, after the first 7 bytes, so the file now
  // holds 16. The longer head shows that SubmitFile read the file again.
  EXPECT_EQ(testing::Ok(session.SubmitFile(path.c_str())), 1);
  EXPECT_EQ(session.engine().head(), "2 first and more");
  ::CloseHandle(writer);
}

TEST(Win32PlatformTest, FileHeldOpenWithoutSharingFailsToOpen) {
  TempDir dir;
  const std::string path = dir.Write("locked.bin", "locked");
  // Share mode 0 refuses every other open of the file until this handle is closed.
  const HANDLE owner = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(owner, INVALID_HANDLE_VALUE);
  FileHandle h;
  EXPECT_FALSE(Open(path, &h));
  ::CloseHandle(owner);
  // The same path opens once the owner is gone, so the failure above came from the share mode and
  // not from the name.
  ScopedFile f;
  EXPECT_TRUE(f.Open(path));
}

TEST(Win32PlatformTest, MissingDriveFailsQuietlyAndRestoresTheErrorMode) {
  const DWORD drives = ::GetLogicalDrives();
  char letter = 0;
  // Bit 0 of the mask is drive A, so Y is bit 24 and D is bit 3. The loop stops at the first
  // letter from Y downwards whose bit is clear.
  for (char l = 'Y'; l >= 'D' && !letter; --l) {
    if (!(drives & (1u << (l - 'A')))) letter = l;
  }
  ASSERT_NE(letter, 0) << "every drive letter is in use";
  const std::string folder = std::string(1, letter) + ":\\defs";

  // Mode 0 lets the system show its error boxes, and is the value a caller could lose. Reading 0
  // again after the calls shows that whatever they set was undone. The mode is process-wide, so
  // the earlier one is restored at the end.
  const UINT before = ::SetErrorMode(0);
  FileHandle h;
  EXPECT_FALSE(Open(folder + "\\SornDefs.SRN", &h));
  EXPECT_EQ(::GetErrorMode(), 0u);
  Session session;
  EXPECT_EQ(session.LoadDefsPack(folder.c_str()), 0);
  // A file that cannot be opened gives 0, where the busy file above gave 1.
  EXPECT_EQ(testing::Ok(session.SubmitFile((folder + "\\file.bin").c_str())), 0);
  EXPECT_EQ(::GetErrorMode(), 0u);
  ::SetErrorMode(before);
}

TEST(Win32PlatformTest, DevicesHaveSizeZeroAndReadAsEmpty) {
  ScopedFile f;
  ASSERT_TRUE(f.Open("NUL"));
  EXPECT_FALSE(f.handle().disk_file);
  EXPECT_EQ(Size(f.handle()), 0u);
  std::string buf(16, ' ');
  // The end of the input is not an error: no bytes are read and the 16 spaces become zeros. A
  // failed read, as in the next test, leaves the buffer as it was.
  EXPECT_EQ(Read(f.handle(), reinterpret_cast<uint8_t*>(buf.data()), buf.size()), 0u);
  EXPECT_EQ(buf, std::string(16, '\0'));
}

TEST(Win32PlatformTest, ReadErrorKeepsTheCallersBytes) {
  TempDir dir;
  const std::string path = dir.Write("write-only.bin", "contents");
  // A handle without read access: ReadFile fails on it.
  const HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FileHandle file;
  // Filled in by hand to give Read a handle that ReadFile refuses. From here on `file` stands for
  // the handle, so the test ends with Close and not CloseHandle.
  file.os_handle = reinterpret_cast<intptr_t>(h);
  file.disk_file = true;
  std::string buf(8, ' ');
  // The result is 0 for a failed read as for an empty one; only the untouched spaces tell the two
  // apart.
  EXPECT_EQ(Read(file, reinterpret_cast<uint8_t*>(buf.data()), buf.size()), 0u);
  EXPECT_EQ(buf, std::string(8, ' '));
  Close(&file);
}

}  // namespace
}  // namespace sorn::platform
