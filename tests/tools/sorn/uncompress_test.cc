// End-to-end tests of sorn -z: what compressed data holds, and streams it
// cannot look inside.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "cli_support.h"
#include "names.h"

namespace sorn::testing {
namespace {

std::string Compressed(const std::string& bytes, int filter) {
  struct archive* a = archive_write_new();
  archive_write_add_filter(a, filter);
  archive_write_set_format_raw(a);
  archive_write_set_bytes_in_last_block(a, 1);
  std::vector<char> buffer(bytes.size() + (1 << 16));
  size_t used = 0;
  EXPECT_EQ(archive_write_open_memory(a, buffer.data(), buffer.size(), &used), ARCHIVE_OK);
  struct archive_entry* entry = archive_entry_new();
  archive_entry_set_filetype(entry, AE_IFREG);
  archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
  archive_write_header(a, entry);
  archive_write_data(a, bytes.data(), bytes.size());
  archive_entry_free(entry);
  archive_write_close(a);
  archive_write_free(a);
  return std::string(buffer.data(), used);
}

// -z names what compressed data holds: every format, nested, cut short,
// and a bomb that expands a thousandfold, which costs only what an
// identification reads.
TEST(UncompressTest, WhatIsInsideCompressedData) {
  TempDir dir;
  const std::string png = ReadFile(kSamples + "/images/png.png");
  const std::string tail = ": Portable Network Graphics image (PNG, image/png) 100.0%, inside ";
  struct Case {
    const char* name;
    int filter;
    std::string outer;  // the container's description, as the line ends
  };
  const Case cases[] = {
      {"gzip", ARCHIVE_FILTER_GZIP, "gzip compressed data (GZ/TGZ/SVGZ/EMZ/WMZ, application/gzip)"},
      {"bzip2", ARCHIVE_FILTER_BZIP2,
       "bzip2 compressed data (BZ2/TBZ2/TBZ/BZ, application/x-bzip2)"},
      {"xz", ARCHIVE_FILTER_XZ, "xz compressed data (XZ/TXZ, application/x-xz)"},
      {"zstd", ARCHIVE_FILTER_ZSTD, "Zstandard compressed data (ZST/TZST/ZSTD, application/zstd)"},
      {"lz4", ARCHIVE_FILTER_LZ4, "LZ4 frame compressed data (LZ4, application/x-lz4)"},
      {"compress", ARCHIVE_FILTER_COMPRESS,
       "compress (LZW) compressed data (Z/TAZ/TZ, application/x-compress)"},
  };
  for (const Case& c : cases) {
    const std::string file = dir.Write(std::string("a.") + c.name, Compressed(png, c.filter));
    const Outcome o = Sorn({"-z", file});
    EXPECT_EQ(o.out, file + tail + c.outer + "\n") << c.name << o.err;
    EXPECT_EQ(
        Sorn({"-z", "--mime", "-b", file}).out,
        "image/png; compressed-encoding=" +
            c.outer.substr(c.outer.rfind(", ") + 2, c.outer.size() - c.outer.rfind(", ") - 3) +
            "\n")
        << c.name;
  }
  // Without -z, the container only.
  const std::string gz = dir.File("a.gzip");
  EXPECT_EQ(Sorn({"-b", gz}).out,
            "gzip compressed data (GZ/TGZ/SVGZ/EMZ/WMZ, application/gzip) 100.0%\n");

  // A PNG in a tar-less xz in gzip: what the decompressors chain, -z sees
  // through, a few levels at most.
  const std::string nested =
      dir.Write("n.gz", Compressed(Compressed(png, ARCHIVE_FILTER_XZ), ARCHIVE_FILTER_GZIP));
  EXPECT_NE(Sorn({"-z", nested}).out.find("Portable Network Graphics image"), std::string::npos);

  // Cut short: what came out before the cut is identified; nothing at all
  // leaves the container.
  // Bytes that do not compress, so that half the stream still holds most
  // of a decompressor's first block.
  std::string noise(400000, '\0');
  uint64_t x = 88172645463325252ull;
  for (char& c : noise) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    c = static_cast<char>(x >> 56);
  }
  const std::string whole = Compressed(png + noise, ARCHIVE_FILTER_GZIP);
  const std::string cut = dir.Write("cut.gz", whole.substr(0, whole.size() / 2));
  EXPECT_EQ(Sorn({"-z", cut}).out,
            cut + tail + "gzip compressed data (GZ/TGZ/SVGZ/EMZ/WMZ, application/gzip)\n");
  const std::string header_only = dir.Write("h.gz", whole.substr(0, 12));
  EXPECT_EQ(
      Sorn({"-z", header_only}).out,
      header_only + ": gzip compressed data (GZ/TGZ/SVGZ/EMZ/WMZ, application/gzip) 100.0%\n");

  // 30 MiB of zeros in a 30 KiB stream: only the first 10 MiB come out.
  const std::string bomb =
      dir.Write("bomb.gz", Compressed(std::string(30 << 20, '\0'), ARCHIVE_FILTER_GZIP));
  const Outcome o = Sorn({"-z", "--json", bomb});
  ASSERT_EQ(o.status, 0) << o.err;
  const json r = json::parse(o.out);
  EXPECT_EQ(r["inner"]["size"], 10 << 20);
  EXPECT_EQ(r["inner"]["cut"], true);
}

// A zstd frame of raw blocks whose header asks for a window of 2^`log`
// bytes (zstd --long=31 writes such frames; decoders refuse a window past
// their memory limit).
std::string ZstdWithWindow(const std::string& bytes, int log) {
  std::string frame("\x28\xb5\x2f\xfd", 4);
  frame += '\0';                                // no single segment, no size, no checksum
  frame += static_cast<char>((log - 10) << 3);  // the window's exponent, no mantissa
  const size_t kBlock = 128 << 10;
  for (size_t at = 0; at < bytes.size(); at += kBlock) {
    const size_t n = std::min(kBlock, bytes.size() - at);
    const uint32_t header = static_cast<uint32_t>(n << 3) | (at + n == bytes.size() ? 1 : 0);
    frame += static_cast<char>(header & 0xff);
    frame += static_cast<char>((header >> 8) & 0xff);
    frame += static_cast<char>((header >> 16) & 0xff);
    frame.append(bytes, at, n);
  }
  return frame;
}

// -z over streams that the decompressor does not take although they are
// sound (other decoders read them): no level is made of the bytes passed
// through, the container is the answer, and JSON and --explain say why.
TEST(UncompressTest, AStreamNotDecompressedIsNoLevel) {
  TempDir dir;
  const std::string png = ReadFile(kSamples + "/images/png.png");
  std::string big_dictionary = Compressed(png, ARCHIVE_FILTER_LZMA);
  big_dictionary.replace(1, 4, std::string("\x00\x00\x00\x10", 4));  // 256 MiB
  std::string reserved_flag = Compressed(png, ARCHIVE_FILTER_GZIP);
  reserved_flag[3] = static_cast<char>(reserved_flag[3] | 0x20);
  struct Case {
    const char* name;
    std::string bytes;
    const char* outer;  // the container's identifier
    const char* why;    // in the reason
  };
  const Case cases[] = {
      {"big-dictionary.lzma", big_dictionary, "lzma-alone", "header"},
      {"reserved-flag.gz", reserved_flag, "gzip", "header"},
      {"long-window.zst", ZstdWithWindow(png, 31), "zstd", "too much memory"},
  };
  for (const Case& c : cases) {
    const std::string file = dir.Write(c.name, c.bytes);
    const Outcome o = Sorn({"-z", "--json", file});
    ASSERT_EQ(o.status, 0) << c.name << o.err;
    const json r = json::parse(o.out);
    EXPECT_EQ(r["candidates"][0]["id"], c.outer) << c.name;
    EXPECT_EQ(r["inner"]["status"], "error") << c.name << o.out;
    EXPECT_EQ(r["inner"].count("candidates"), 0u) << c.name;
    EXPECT_NE(r["inner"]["detail"].get<std::string>().find(c.why), std::string::npos)
        << c.name << o.out;
    const std::string line = Sorn({"-z", file}).out;
    EXPECT_EQ(line.find("inside"), std::string::npos) << c.name << line;
    EXPECT_NE(Sorn({"-z", "--explain", file}).out.find("inside: not decompressed: "),
              std::string::npos)
        << c.name;
  }
}

// --mime prints a MIME type for whatever a name is, as pipes into other
// programs expect.

}  // namespace
}  // namespace sorn::testing
