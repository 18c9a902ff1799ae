/*
 * Exercises the platform layer's file calls and its upper-casing against real files. Most tests
 * write a file in a TempDir, open it through ScopedFile, then check Size, SetPosition and Read on
 * the handle; the others cover names that must not open, path joining and the byte-wise case
 * table. Reads move the handle's position, so the order of calls within a test matters. The cases
 * for devices, FIFOs, permissions and links are built only outside Windows.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/test_support.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sorn::platform {
namespace {

using testing::TempDir;

TEST(PlatformTest, RefusedNames) {
  TempDir dir;
#ifndef _WIN32
  // Windows file systems hold no such names (see win32_platform_test.cc).
  dir.Write("a*b", "x");
  // These two files exist, so a refusal below comes from the wildcard character in the name and
  // not from a missing file.
  dir.Write("a?b", "x");
#endif
  FileHandle h;
  for (const std::string& name :
       {std::string(), dir.File("a*b"), dir.File("a?b"), dir.path(), dir.File("missing")}) {
    EXPECT_FALSE(Open(name, &h)) << name;
  }
  // A failed open must not leave a new file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

TEST(PlatformTest, ReadZeroFillsPastTheEnd) {
  TempDir dir;
  const std::string contents(100, 'c');
  ScopedFile f;
  ASSERT_TRUE(f.Open(dir.Write("f", contents)));
  EXPECT_EQ(Size(f.handle()), 100u);
  std::string buf(2048, ' ');
  EXPECT_EQ(Read(f.handle(), reinterpret_cast<uint8_t*>(buf.data()), buf.size()), 100u);
  // Read returns the 100 bytes found but clears the rest of the buffer: 2048 - 100 = 1948 zeros
  // replace the blanks.
  EXPECT_EQ(buf, contents + std::string(1948, '\0'));
  // The position is 100 now: a further read finds nothing.
  std::string more(4, ' ');
  EXPECT_EQ(Read(f.handle(), reinterpret_cast<uint8_t*>(more.data()), 4), 0u);
  EXPECT_EQ(more, std::string(4, '\0'));
  // A null buffer is accepted when the count is zero.
  EXPECT_EQ(Read(f.handle(), nullptr, 0), 0u);
}

TEST(PlatformTest, ZeroByteFileHasSizeZero) {
  TempDir dir;
  ScopedFile f;
  ASSERT_TRUE(f.Open(dir.Write("empty", "")));
  EXPECT_EQ(Size(f.handle()), 0u);
}

TEST(PlatformTest, PositionsAndSizesBeyondFourGiB) {
  TempDir dir;
  // 5 GiB + 3 is 5368709123, which needs more than 32 bits: cut to 32 it would become 1073741827,
  // and both the size and the seek below would be wrong.
  const uint64_t size = (5ull << 30) + 3;
  const std::string path =
      dir.WriteSparse("huge", size, {{size - 5242880, "first"}, {size - 4, "last"}});
  ScopedFile f;
  ASSERT_TRUE(f.Open(path));
  EXPECT_EQ(Size(f.handle()), size);
  SetPosition(f.handle(), size - 5242880);
  std::string buf(5242880, ' ');
  EXPECT_EQ(Read(f.handle(), reinterpret_cast<uint8_t*>(buf.data()), buf.size()), buf.size());
  // The two markers sit at the very start and end of the slice, so a read that is shifted or stops
  // early misses one of them.
  EXPECT_EQ(buf.substr(0, 5), "first");
  EXPECT_EQ(buf.substr(buf.size() - 4), "last");
}

TEST(PlatformTest, LastSliceOfATwelveMiBFile) {
  TempDir dir;
  std::string contents(12 << 20, 'a');
  // Neighbouring marks differ (0, 77, 154, 231, 57 and so on), so a slice taken from the wrong
  // offset does not compare equal.
  for (size_t i = 0; i < contents.size(); i += 4093) contents[i] = static_cast<char>(i % 251);
  ScopedFile f;
  ASSERT_TRUE(f.Open(dir.Write("f", contents)));
  // 12582912 - 5242880 = 7340032, so the slice starts 7 MiB into the file.
  SetPosition(f.handle(), contents.size() - 5242880);
  std::string buf(5242880, ' ');
  Read(f.handle(), reinterpret_cast<uint8_t*>(buf.data()), buf.size());
  // Comparing inside EXPECT_TRUE keeps a failure from printing both 5 MiB strings.
  EXPECT_TRUE(buf == contents.substr(contents.size() - 5242880));
}

TEST(PlatformTest, FileOpenForWritingElsewhereCanBeRead) {
  TempDir dir;
  const std::string path = dir.Write("busy", "");
  std::ofstream writer(path, std::ios::binary);
  // The flush hands the 18 bytes to the system while the writer stays open; without it they could
  // still sit in the stream's buffer.
  writer << "written while open" << std::flush;
  ScopedFile f;
  ASSERT_TRUE(f.Open(path));
  std::string buf(18, ' ');
  Read(f.handle(), reinterpret_cast<uint8_t*>(buf.data()), buf.size());
  EXPECT_EQ(buf, "written while open");
}

TEST(PlatformTest, UpperCasingFollowsWindows1252) {
  uint8_t bytes[256];
  for (int b = 0; b < 256; ++b) bytes[b] = static_cast<uint8_t>(b);
  UpperCaseInPlace(bytes, sizeof bytes);
  for (int b = 0; b < 256; ++b) {
    int want = b;
    if (b >= 'a' && b <= 'z') want = b - 0x20;
    // The three letters in this range lie 0x10 above their capitals, so 0x9A becomes 0x8A, not
    // 0x7A.
    if (b == 0x9A || b == 0x9C || b == 0x9E) want = b - 0x10;
    if (b == 0xFF) want = 0x9F;
    // 0xF7 is the division sign and has no capital. 0xE9, for example, becomes 0xC9; bytes that
    // match none of these rules must stay as they are.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) want = b - 0x20;
    EXPECT_EQ(bytes[b], want) << "byte " << b;
  }
}

TEST(PlatformTest, LongNamesAreOpenedWhole) {
  TempDir dir;
  std::filesystem::path p = dir.path();
  // Three parts of 120 characters pass 300 in total, while each part stays below the usual
  // 255-byte limit for a single name.
  for (int i = 0; i < 3; ++i) p /= std::string(120, static_cast<char>('a' + i));
  std::filesystem::create_directories(p);
  p /= "file-with-a-name-past-the-old-limit";
  { std::ofstream(p, std::ios::binary) << "long"; }
  ASSERT_GT(p.string().size(), 300u);
  ScopedFile f;
#ifdef _WIN32
  // CreateFileA takes names of fewer than MAX_PATH (260) characters: a
  // longer one fails to open; it is never cut and opened as another file.
  EXPECT_FALSE(f.Open(p.string()));
#else
  ASSERT_TRUE(f.Open(p.string()));
  EXPECT_EQ(Size(f.handle()), 4u);
#endif
}

#ifndef _WIN32
TEST(PosixPlatformTest, JoinAppendsASlashWhereNeeded) {
  EXPECT_EQ(JoinPath("/defs", "P"), "/defs/P");
  EXPECT_EQ(JoinPath("/defs/", "P"), "/defs/P");
  EXPECT_EQ(JoinPath("", "P"), "P");
  // A colon has no special meaning in a POSIX path, so a slash follows it as after any other name.
  EXPECT_EQ(JoinPath("C:", "P"), "C:/P");
  EXPECT_EQ(JoinPath(std::string(300, 'd'), "P"), std::string(300, 'd') + "/P");
}

// /dev/zero would supply bytes without end if it were really read, so a count of 0 shows that the
// device is treated as empty.
TEST(PosixPlatformTest, DevicesHaveSizeZeroAndReadAsEmpty) {
  for (const char* dev : {"/dev/null", "/dev/zero"}) {
    ScopedFile f;
    ASSERT_TRUE(f.Open(dev)) << dev;
    EXPECT_EQ(Size(f.handle()), 0u);
    uint8_t buf[8];
    std::memset(buf, ' ', sizeof buf);
    EXPECT_EQ(Read(f.handle(), buf, sizeof buf), 0u);
  }
}

TEST(PosixPlatformTest, FifoWithoutWriterDoesNotBlock) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ScopedFile f;
  // A plain blocking open for reading waits until a writer appears; a regression here would hang
  // the test instead of failing it.
  ASSERT_TRUE(f.Open(fifo));
  EXPECT_EQ(Size(f.handle()), 0u);
  uint8_t buf[4];
  EXPECT_EQ(Read(f.handle(), buf, sizeof buf), 0u);
}

TEST(PosixPlatformTest, UnreadableFileFailsToOpen) {
  // Permission bits do not stop root, so the open would succeed and the expectation would fail.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  const std::string path = dir.Write("secret", "x");
  ::chmod(path.c_str(), 0);
  FileHandle h;
  EXPECT_FALSE(Open(path, &h));
}

TEST(PosixPlatformTest, DanglingLinkFailsToOpen) {
  TempDir dir;
  // The link itself exists but its target does not, so the open has to fail on following it.
  std::filesystem::create_symlink(dir.File("nowhere"), dir.File("link"));
  FileHandle h;
  EXPECT_FALSE(Open(dir.File("link"), &h));
}
#endif

}  // namespace
}  // namespace sorn::platform
