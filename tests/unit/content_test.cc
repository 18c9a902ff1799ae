// What an analysis reads, composed by the engine from any source: a file, a
// buffer and a stream of the same bytes give the same head and ScanText at
// every size, the two slice sizes on either side of the 10 MiB limit among
// them.
#include "engine/content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "support/test_support.h"

namespace sorn {
namespace {

using testing::TempDir;

struct Read {
  Status head_status, text_status;
  std::string head, text;
  uint64_t size = 0;
};

Read ReadBoth(Source& source) {
  Read r;
  r.head_status = ReadHead(source, &r.head, &r.size);
  r.text_status = ReadScanText(source, &r.text, &r.size);
  return r;
}

// Bytes that differ at every position that matters (no run repeats within
// a slice), so a misplaced range cannot pass unnoticed.
std::string Bytes(uint64_t size) {
  std::string s(static_cast<size_t>(size), '\0');
  for (uint64_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 2654435761u) >> 13);
  return s;
}

// The ScanText the rules give: the whole up to the limit, else the two
// slices joined by "|".
std::string Expected(const std::string& bytes) {
  if (bytes.size() <= kWholeFileLimit) return bytes;
  return bytes.substr(0, kSliceBytes) + "|" + bytes.substr(bytes.size() - kSliceBytes);
}

TEST(ContentTest, EverySourceGivesTheSameHeadAndScanText) {
  TempDir dir;
  const uint64_t sizes[] = {0,
                            1,
                            2047,
                            2048,
                            2049,
                            70000,
                            kSliceBytes,
                            kSliceBytes + 1,
                            kWholeFileLimit,
                            kWholeFileLimit + 1,
                            kWholeFileLimit + 4097};
  for (const uint64_t size : sizes) {
    const std::string bytes = Bytes(size);
    const std::string path = dir.Write("f", bytes);

    FileSource reopened(path);
    FileSource::Options options;
    options.keep_open = true;
    FileSource kept(path, options);
    MemorySource memory(bytes);
    // A stream fed in pieces of odd sizes that straddle the slice borders.
    StreamSource stream;
    std::mt19937 rng(static_cast<uint32_t>(size));
    for (size_t at = 0; at < bytes.size();) {
      const size_t n = std::min<size_t>(bytes.size() - at, 1 + rng() % 1500007);
      stream.Feed(std::string_view(bytes).substr(at, n));
      at += n;
    }
    stream.Finish();

    for (Source* source : {static_cast<Source*>(&reopened), static_cast<Source*>(&kept),
                           static_cast<Source*>(&memory), static_cast<Source*>(&stream)}) {
      const Read r = ReadBoth(*source);
      ASSERT_TRUE(r.head_status.ok() && r.text_status.ok()) << size;
      EXPECT_EQ(r.size, size);
      EXPECT_EQ(r.head, bytes.substr(0, kHeadBytes)) << size;
      ASSERT_EQ(r.text.size(), Expected(bytes).size()) << size;
      EXPECT_TRUE(r.text == Expected(bytes)) << size;
    }
    EXPECT_EQ(stream.total(), size);
  }
}

// The pieces put back together, each less the overlap it repeats, are the
// ScanText; each repeats the end of the one before; and a piece refused ends
// the reading.
TEST(ContentTest, PiecesOverlapAndMakeUpTheScanText) {
  const uint64_t sizes[] = {0, 1, 999, 1000, 1001, 2500, kWholeFileLimit + 4097};
  for (const uint64_t size : sizes) {
    const std::string bytes = Bytes(size);
    const size_t piece = size > 10000 ? 65536 : 1000;
    for (const size_t overlap : {size_t{0}, size_t{7}}) {
      MemorySource source(bytes);
      ScanBuffer room;
      std::string joined, last;
      uint64_t got_size = 0;
      size_t pieces = 0;
      ASSERT_TRUE(
          ReadScanTextInPieces(source, &room, piece, overlap, &got_size, [&](std::string_view p) {
            const size_t repeat = pieces == 0 ? 0 : std::min(overlap, last.size());
            EXPECT_EQ(p.substr(0, repeat), std::string_view(last).substr(last.size() - repeat));
            EXPECT_LE(p.size() - repeat, piece);
            joined.append(p.substr(repeat));
            last.assign(p);
            ++pieces;
            return true;
          }).ok());
      EXPECT_EQ(got_size, size);
      EXPECT_TRUE(joined == Expected(bytes)) << size << " overlap " << overlap;
      size_t taken = 0;
      ASSERT_TRUE(
          ReadScanTextInPieces(source, &room, piece, overlap, &got_size, [&](std::string_view) {
            return ++taken < 2;
          }).ok());
      EXPECT_EQ(taken, std::min<size_t>(pieces, 2)) << size;
    }
  }
}

TEST(ContentTest, AStreamIsReadThroughItsReaderInBoundedMemory) {
  // 25 MiB of stream through a reader: the source keeps two slices only.
  const uint64_t size = 5 * kSliceBytes + 3;
  uint64_t served = 0;
  StreamSource stream([&](char* out, size_t n, size_t* got) {
    *got = static_cast<size_t>(std::min<uint64_t>(n, size - served));
    for (size_t i = 0; i < *got; ++i) out[i] = static_cast<char>((served + i) % 251);
    served += *got;
    return Status();
  });
  std::string text;
  uint64_t total = 0;
  ASSERT_TRUE(ReadScanText(stream, &text, &total).ok());
  EXPECT_EQ(total, size);
  ASSERT_EQ(text.size(), kWholeFileLimit + 1);
  EXPECT_EQ(text[kSliceBytes], '|');
  EXPECT_EQ(static_cast<uint8_t>(text[kSliceBytes + 1]), (size - kSliceBytes) % 251);
  EXPECT_EQ(static_cast<uint8_t>(text.back()), (size - 1) % 251);
}

TEST(ContentTest, ARestartedStreamReadsAsAFreshOne) {
  // One source restarted between streams keeps its memory, never the old
  // bytes: a long stream leaves its ring full, and a shorter one that only
  // begins to fill it again must read as a fresh source of its bytes does.
  const uint64_t sizes[] = {2 * kSliceBytes + 5, 100, kSliceBytes + (2 << 20), 0, 3 * kSliceBytes};
  StreamSource reused;
  int round = 0;
  for (const uint64_t size : sizes) {
    std::string bytes(static_cast<size_t>(size), '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + round) % 253);
    ++round;
    StreamSource fresh;
    reused.Restart();
    for (StreamSource* s : {&fresh, &reused}) {
      s->Feed(bytes);
      s->Finish();
    }
    std::string want, got;
    uint64_t want_total = 0, got_total = 0;
    ASSERT_TRUE(ReadScanText(fresh, &want, &want_total).ok());
    ASSERT_TRUE(ReadScanText(reused, &got, &got_total).ok()) << size;
    EXPECT_EQ(got_total, size);
    EXPECT_TRUE(got == want) << "stream of " << size << " bytes";
  }
}

TEST(ContentTest, FailuresComeWithTheirReasons) {
  TempDir dir;
  FileSource missing(dir.File("absent"));
  std::string head;
  uint64_t size = 0;
  FileSource folder(dir.path());
  for (FileSource* file : {&missing, &folder}) {
    const Status s = ReadHead(*file, &head, &size);
    EXPECT_EQ(s.code(), Status::Code::kCannotOpen) << file->name();
    EXPECT_FALSE(s.message().empty()) << file->name();  // the system's words for it
  }

  StreamSource broken(
      [](char*, size_t, size_t*) { return Status::ReadError("Input/output error"); });
  EXPECT_EQ(ReadHead(broken, &head, &size).message(), "Input/output error");

  StreamSource unfinished;
  unfinished.Feed("abc");
  EXPECT_EQ(ReadHead(unfinished, &head, &size).code(), Status::Code::kInvalidArgument);
}

TEST(ContentTest, AKeptFileIsMeasuredAgainForItsContents) {
  TempDir dir;
  const std::string path = dir.Write("grows", std::string(3000, 'a'));
  FileSource::Options options;
  options.keep_open = true;
  FileSource file(path, options);
  std::string head, text;
  uint64_t size = 0;
  ASSERT_TRUE(ReadHead(file, &head, &size).ok());
  dir.Write("grows", std::string(3000, 'a') + "tail");  // rewritten in place
  ASSERT_TRUE(ReadScanText(file, &text, &size).ok());
  EXPECT_EQ(text, std::string(3000, 'a') + "tail");
}

TEST(ContentTest, OffsetsPastTheJoinCountFromTheTrailingSlice) {
  const uint64_t size = kWholeFileLimit + 100;
  EXPECT_EQ(ScanTextToFileOffset(7, 1000), 7u);
  EXPECT_EQ(ScanTextToFileOffset(kWholeFileLimit - 1, kWholeFileLimit), kWholeFileLimit - 1);
  EXPECT_EQ(ScanTextToFileOffset(kSliceBytes - 1, size), kSliceBytes - 1);
  EXPECT_EQ(ScanTextToFileOffset(kSliceBytes + 1, size), size - kSliceBytes);
  EXPECT_EQ(ScanTextToFileOffset(kWholeFileLimit, size), size - 1);
}

}  // namespace
}  // namespace sorn
