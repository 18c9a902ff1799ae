// Hostile packs, files and names through the exported functions of
// libSornLib.so, as a host meets them. Each row runs in a child process of
// its own that loads the library afresh, under a watchdog: a crash or a hang
// fails that row, with what the child answered.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "child.h"
#include "pack/pack_reader.h"
#include "support/test_support.h"

namespace sorn::hostile {
namespace {

using testing::Chunk;
using testing::Def;
using testing::Field;
using testing::Le16;
using testing::Le32;
using testing::RawPack;
using testing::TempDir;

const std::string kLibrary = SORN_LIBRARY_PATH;

// `body` runs in the forked child, so what it writes to captured variables stays there and is lost
// to the test. Everything to be checked must be in the string it returns. When the child dies or
// hangs, that string is the reason given by InChild, which fails the comparison and shows up in
// the message.
std::string Isolated(const std::function<std::string(const Api&)>& body, unsigned seconds = 60) {
  return InChild(kLibrary, body, seconds);
}

// Submit `file`, analyse, and what the queries say. (One call a statement:
// the operands of + are evaluated in no fixed order.)
std::string SubmitAnalyze(const Api& api, const std::string& file) {
  std::string s = "submit " + std::to_string(api.submit(file.c_str()));
  s += ", analyze " + std::to_string(api.analyze());
  return s + ", " + Results(api);
}

// The same after loading the pack of `folder`.
std::string LoadSubmitAnalyze(const Api& api, const std::string& folder, const std::string& file) {
  // The load ends before the submission because it has a statement of its own. Joined into one
  // expression with SubmitAnalyze, the two could run in either order.
  const std::string s = "load " + std::to_string(api.load(folder.c_str()));
  return s + ", " + SubmitAnalyze(api, file);
}

// --- Packs ------------------------------------------------------------------

const std::string kPatt = Chunk("PATT", Le16(0) + Le16(0) + Le16(2) + "AB");
// Chunk and field ids take four bytes, so "EXT " and "DEF " need their trailing space. A chunk has
// a 32-bit length and a field a 16-bit one, which is why the rows below break them with Le32 and
// Le16 respectively.
const std::string kInfo = Chunk("INFO", Field("TYPE", "A") + Field("EXT ", "E"));

// Each definition made here has the same pattern, "AB" at offset 0, so all of them match the file
// "ABXY" and differ by type and extension alone. Whichever names appear in an answer therefore
// tell which definitions were read.
std::string DefOf(const std::string& type, const std::string& ext = "E") {
  return Chunk("DEF ",
               Chunk("DATA", kPatt) + Chunk("INFO", Field("TYPE", type) + Field("EXT ", ext)));
}

// The area length is the last field of the 32-byte header, bytes 28 to 31. Four bytes replace
// four, so nothing after them moves. The pack must hold at least 28 bytes, or replace throws
// std::out_of_range.
std::string WithAreaLength(std::string pack, int32_t length) {
  return pack.replace(28, 4, Le32(length));
}

// Zero `times` gives an empty string. A negative one would turn into a huge size in the cast and
// make reserve throw, so callers pass counts from zero up.
std::string Repeat(const std::string& s, int times) {
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

// `expected` is compared as a whole, so any change in the wording of Results or SubmitAnalyze
// touches every row. `name` becomes part of the GoogleTest test name: it must be unique and hold
// only letters, digits and underscores.
struct PackRow {
  const char* name;
  std::string pack;
  std::string expected;  // for the file "ABXY..."
};

// A row is shown by its name wherever GoogleTest prints the parameter (the
// test list, and so every line of CTest's output), not as a byte dump.
void PrintTo(const PackRow& row, std::ostream* os) { *os << row.name; }

std::vector<PackRow> PackRows() {
  // Both definitions match the test file. In the rows that hold a and b, an answer without B shows
  // that reading stopped at the damage or that the first definition swallowed the second.
  const std::string a = DefOf("A"), b = DefOf("B", "F");
  // An empty chunk is its 8-byte id and length, so this is 80,000 bytes of chunks that a reader
  // has to step over one by one.
  const std::string junk10k = Repeat(Chunk("JUNK", ""), 10000);
  // Two pattern bytes at offset 0 make 2000 points, 1000 a byte.
  const std::string one = "load 1, submit 1, analyze 1, 1 results | A (E) 2000";
  // This begins at the comma so that each row can put its own load value in front: load answers
  // with the count the header declares, even when no definition could be read.
  const std::string none = ", submit 1, analyze 1, 0 results";
  // The INFO chunk stays intact behind the given DATA payload, so a changed answer can come only
  // from what the row did to the payload.
  auto data_info = [](const std::string& data_payload) {
    return Chunk("DEF ", Chunk("DATA", data_payload) + kInfo);
  };
  // Two rules run through the rows. A chunk length past its container is cut to the container:
  // with INT32_MAX as its length, the first DEF takes in the rest of the area, B included, and A
  // alone is listed. A negative chunk length ends the reading at that level, so a good definition
  // after it is not reached. Where DATA is the broken chunk, INFO stands before it, as nothing
  // behind the damage can be counted on. A negative field length is milder: that field is empty
  // and the next is still read, hence " (E)" with no type.
  return {
      // Header counts.
      {"CountMinusOne", RawPack(-1, a), "load -1" + none},
      {"CountZeroWithDefinitionsThere", RawPack(0, a + b), "load 0" + none},
      {"CountAboveTheChunks", RawPack(3, a), "load 3, submit 1, analyze 1, 1 results | A (E) 2000"},
      // Lengths at every level: negative, and past their container.
      {"AreaLengthNegative", WithAreaLength(RawPack(1, a), -1), "load 1" + none},
      {"AreaLengthMostNegative", WithAreaLength(RawPack(1, a), INT32_MIN), "load 1" + none},
      {"AreaLengthPastTheFile", WithAreaLength(RawPack(1, a), INT32_MAX), one},
      {"DefLengthNegative", RawPack(2, "DEF " + Le32(INT32_MIN) + a.substr(8) + b),
       "load 2" + none},
      {"DefLengthPastTheArea", RawPack(2, "DEF " + Le32(INT32_MAX) + a.substr(8) + b),
       "load 2, submit 1, analyze 1, 1 results | A (E) 2000"},
      {"DataLengthNegative", RawPack(1, Chunk("DEF ", kInfo + "DATA" + Le32(-1) + kPatt)),
       "load 1" + none},
      {"DataLengthPastTheDefinition",
       RawPack(1, Chunk("DEF ", kInfo + "DATA" + Le32(INT32_MAX) + kPatt)), one},
      {"PattLengthNegative", RawPack(1, data_info("PATT" + Le32(-2) + kPatt)), "load 1" + none},
      {"PattLengthPastData",
       RawPack(1, data_info("PATT" + Le32(INT32_MAX) + Le16(0) + Le16(0) + Le16(2) + "AB")), one},
      {"StrnLengthNegativeKeepsThePatterns",
       RawPack(1, data_info(kPatt + "STRN" + Le32(-1) + "--")), one},
      {"InfoLengthNegative",
       RawPack(1, Chunk("DEF ", Chunk("DATA", kPatt) + "INFO" + Le32(-6) + kInfo)),
       "load 1, submit 1, analyze 1, 1 results |  () 2000"},
      {"InfoLengthPastTheDefinition",
       RawPack(1, Chunk("DEF ", Chunk("DATA", kPatt) + "INFO" + Le32(INT32_MAX) +
                                    Field("TYPE", "A") + Field("EXT ", "E"))),
       one},
      {"FieldLengthNegative",
       RawPack(1, Chunk("DEF ", Chunk("DATA", kPatt) +
                                    Chunk("INFO", "TYPE" + Le16(-1) + Field("EXT ", "E")))),
       "load 1, submit 1, analyze 1, 1 results |  (E) 2000"},
      {"FieldLengthMostNegative",
       RawPack(1, Chunk("DEF ", Chunk("DATA", kPatt) +
                                    Chunk("INFO", Field("TYPE", "A") + "EXT " + Le16(-32768)))),
       "load 1, submit 1, analyze 1, 1 results | A () 2000"},
      {"FieldLengthPastTheInfo",
       RawPack(1,
               Chunk("DEF ", Chunk("DATA", kPatt) + Chunk("INFO", "TYPE" + Le16(32767) + "cut"))),
       "load 1, submit 1, analyze 1, 1 results | cut () 2000"},
      {"PatternOffsetNegative",
       RawPack(1, data_info(Chunk("PATT", Le16(0) + Le16(-1) + Le16(2) + "AB"))), "load 1" + none},
      {"PatternLengthNegative",
       RawPack(1, data_info(Chunk("PATT", Le16(0) + Le16(0) + Le16(-2) + "AB"))), "load 1" + none},
      {"PatternLengthPastTheBlockWithinTheHead",
       RawPack(1, data_info(Chunk("PATT", Le16(0) + Le16(0) + Le16(3) + "AB"))), one},
      {"PatternLengthPastTheHead",
       RawPack(1, data_info(Chunk("PATT", Le16(0) + Le16(0) + Le16(32767) + "AB"))),
       "load 1" + none},
      {"StringLengthNegative",
       RawPack(1, data_info(kPatt + Chunk("STRN", Le16(0) + Le32(-1) + "XY"))), "load 1" + none},
      {"StringLengthPastTheBlock",
       RawPack(1, data_info(kPatt + Chunk("STRN", Le16(0) + Le32(INT32_MAX) + "XY"))),
       "load 1, submit 1, analyze 1, 1 results | A (E) 3000"},
      // Chunks out of place.
      {"ChunkOfOneByteAfterADefinition", RawPack(2, a + "D"),
       "load 2, submit 1, analyze 1, 1 results | A (E) 2000"},
      {"PadByteBetweenDefinitions", RawPack(2, a + std::string(1, '\0') + b),
       "load 2, submit 1, analyze 1, 1 results | A (E) 2000"},
      {"GarbageInPlaceOfTheArea", RawPack(2, "garbage garbage garbage"), "load 2" + none},
      {"GarbageAfterTheArea", RawPack(1, a) + "DEF " + Le32(-1) + std::string(100, '\xff'), one},
      {"TenThousandUnknownChunksBeforeTheDefinitions", RawPack(1, junk10k + a), "load 1" + none},
      {"TenThousandUnknownChunksInADefinition",
       RawPack(1, Chunk("DEF ", junk10k + Chunk("DATA", junk10k + kPatt) + kInfo + junk10k)), one},
      // Not packs at all.
      {"EmptyFile", "", "load 0" + none},
      {"ShortHeader", std::string("RIFF\x10\0\0\0SORN", 12), "load 0" + none},
  };
}

class PackRowTest : public ::testing::TestWithParam<PackRow> {};

TEST_P(PackRowTest, AnswersByItsResultValues) {
  const PackRow& row = GetParam();
  TempDir dir;
  dir.Write(kPackFileName, row.pack);
  // "AB" serves the patterns and "XY" the string rows: in StringLengthPastTheBlock the string is
  // cut to "XY" and adds 2 x 500 points to the 2000.
  const std::string file = dir.Write("file", "ABXY");
  EXPECT_EQ(Isolated([&](const Api& api) { return LoadSubmitAnalyze(api, dir.path(), file); }),
            row.expected);
}

// The generator hands each row's name to GoogleTest as the test's suffix, so one row can be run
// alone with a filter.
INSTANTIATE_TEST_SUITE_P(Hostile, PackRowTest, ::testing::ValuesIn(PackRows()),
                         [](const auto& p) { return std::string(p.param.name); });

// The pack's place holds something that is not a file of bytes.
TEST(HostilePackFile, DevicesFifosAndFoldersLoadNothingAndReturnAtOnce) {
  TempDir dir;
  const std::string file = dir.Write("file", "ABXY");
  struct Place {
    const char* name;
    std::function<void(const std::string&)> make;  // makes folder/SornDefs.SRN
  };
  // Each place is a trap of its own kind: /dev/zero has no end, so reading until the end would not
  // return, and a plain open of a FIFO for reading waits until a writer comes. The other three
  // give no bytes or cannot be opened as a file.
  const Place places[] = {
      {"link-to-dev-zero", [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); }},
      {"link-to-dev-null", [](const std::string& p) { ::symlink("/dev/null", p.c_str()); }},
      {"fifo-without-writer", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }},
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"dangling-link", [](const std::string& p) { ::symlink("nowhere", p.c_str()); }},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    const std::string folder = dir.File(place.name);
    std::filesystem::create_directory(folder);
    place.make(folder + "/" + kPackFileName);
    // The watchdog is 20 seconds instead of 60, since a wait here is the very failure looked for.
    // Submission and analysis still answer 1: they work without a pack and find nothing.
    EXPECT_EQ(Isolated([&](const Api& api) { return LoadSubmitAnalyze(api, folder, file); }, 20),
              "load 0, submit 1, analyze 1, 0 results");
  }
}

// A huge declared count costs what the pack holds, not what it claims.
TEST(HostilePackMemory, HugeCountLoadStaysWithinTheInput) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string area;
    // `results` is the number of definitions truly in `area`, each of which matches the file. It
    // also names the case's folder, so it must differ between cases.
    int32_t results;
  };
  const Case cases[] = {
      {"one definition", DefOf("A"), 1},
      {"10,000 definitions", Repeat(DefOf("A"), 10000), 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pack = RawPack(INT32_MAX, c.area);
    const std::string folder = dir.File(std::to_string(c.results));
    std::filesystem::create_directory(folder);
    dir.Write(std::to_string(c.results) + "/" + kPackFileName, pack);
    const std::string file = dir.Write("file", "ABXY");
    const std::string answer = Isolated([&](const Api& api) {
      // The library's own start-up allocations come first.
      api.load(nullptr);
      // The order matters: the first load has brought in the start-up allocations, the reset then
      // drops the peak to what is resident now, and only after that is the starting value read.
      // With the reset later, or left out, an earlier and higher peak could hide what the load
      // costs.
      ResetPeakRss();
      const int64_t before = PeakRssKiB();
      const int32_t n = api.load(folder.c_str());
      api.submit(file.c_str());
      api.analyze();
      // The buffer starts as "x" so that an empty string in the answer proves that the query wrote
      // to it.
      char buf[4096] = "x";
      std::string s = "load " + std::to_string(n);
      s += ", defs " + std::to_string(api.info(1004, 0, buf));
      s += ", results " + std::to_string(api.info(1, 0, buf));
      // A rank far past the results must answer with an empty string and not index a table. Its
      // return value is still 1, while query 4 at the same rank gives 0.
      s += ", last rank " + std::to_string(api.info(2, INT32_MAX, buf));
      s += std::string(" '") + buf + "' ";
      s += std::to_string(api.info(4, INT32_MAX, buf));
      // The growth goes on a line of its own because it varies from run to run, while the first
      // line is compared exactly. The peak is read last, so that it covers the load, the analysis
      // and the queries.
      return s + "\n" + std::to_string(PeakRssKiB() - before);
    });
    const size_t cut = answer.find('\n');
    // An answer without a line break is InChild's account of a child that failed. Stopping here
    // shows it, where going on would hand text to std::stoll.
    ASSERT_NE(cut, std::string::npos) << answer;
    EXPECT_EQ(answer.substr(0, cut), "load 2147483647, defs 2147483647, results " +
                                         std::to_string(c.results) + ", last rank 1 '' 0");
    const int64_t growth_kib = std::stoll(answer.substr(cut + 1));
    // Tables for 2^31 definitions would be gigabytes; what the pack holds
    // (its bytes, the definitions and the index over them) is a few times
    // its size. The bound leaves room for a sanitizer's own bookkeeping.
    const int64_t bound_kib = int64_t{16} * 1024 + 32 * static_cast<int64_t>(pack.size()) / 1024;
    // For 10,000 definitions of 54 bytes the pack is 540,032 bytes, and the bound 16,384 + 16,876
    // = 33,260 KiB. For a single definition nearly all of the bound is the fixed 16 MiB.
    EXPECT_LT(growth_kib, bound_kib);
    std::printf("[ peak RSS ] count 2147483647, %s (%zu bytes of pack): +%lld KiB\n", c.name,
                pack.size(), static_cast<long long>(growth_kib));
  }
}

TEST(HostilePackFields, TypeOf32767BytesIsCopiedAs4095AndAZeroByte) {
  TempDir dir;
  // 32767 is the largest length that the signed 16-bit field can state.
  std::string type(32767, 'T');
  // The marks sit on either side of the cut: 'L' at index 4094 is the last byte that must be
  // copied, and 'X' at 4095 the first that must give way to the zero byte.
  type[4094] = 'L';
  type[4095] = 'X';
  dir.Write(kPackFileName, testing::Pack({Def(type, std::string(32767, 'e')).Pattern(0, "AB")}));
  const std::string file = dir.Write("file", "ABXY");
  EXPECT_EQ(Isolated([&](const Api& api) {
              api.load(dir.path().c_str());
              api.submit(file.c_str());
              api.analyze();
              // The buffer is twice the 4096 bytes that an answer may fill, and holds '#'
              // throughout, so a write past the limit lands in memory that is ours and can be seen
              // at index 4096.
              std::vector<char> buf(8192, '#');
              std::string s = std::to_string(api.info(2, 1, buf.data()));
              s += " " + std::to_string(std::strlen(buf.data())) + " " + buf[4094] + " ";
              s += buf[4096] == '#' ? "untouched" : "written";
              api.info(3, 1, buf.data());
              return s + ", ext " + std::to_string(std::strlen(buf.data()));
            }),
            "1 4095 L untouched, ext 4095");
}

// --- Files --------------------------------------------------------------------

// Head 4000 points; with its string found Tail 7500, Middle 7000, Join 5500;
// End 4 for "LAST" at offsets 2044..2047.
std::string FilePack() {
  // A definition with a string is listed only when its string is found too. Each string byte adds
  // 500 points to the 4000 of "HEAD": TAILEND gives 4000 + 7 x 500 = 7500. "X|Y" is the probe for
  // the seam between two slices: it matches when the first ends in X and the last begins with Y,
  // as the slices are joined by a '|'.
  return testing::Pack(
      {Def("Head", "H").Pattern(0, "HEAD"), Def("Tail", "T").Pattern(0, "HEAD").String("TAILEND"),
       Def("Middle", "M").Pattern(0, "HEAD").String("MIDDLE"),
       Def("Join", "J").Pattern(0, "HEAD").String("X|Y"), Def("End", "N").Pattern(2044, "LAST")});
}

// 10 MiB and 5 MiB, the limit being exactly two slices. A file up to the limit is searched whole;
// of a longer one, only the first and the last slice are.
constexpr uint64_t kLimit = 10485760, kSlice = 5242880;

struct FileRow {
  const char* name;
  uint64_t size;
  // Offsets and the bytes to put there. What no write covers is a hole, which reads as zeros, so
  // the huge rows take little disk space.
  std::vector<std::pair<uint64_t, std::string>> writes;
  std::string expected;
};

void PrintTo(const FileRow& row, std::ostream* os) { *os << row.name; }

std::vector<FileRow> FileRows() {
  // The last slice starts at huge - kSlice = 2^32 + 12345, where the Y is written. Cut to 32 bits
  // that offset would be 12345, in the middle of zeros, and Join would be missing from the answer.
  const uint64_t huge = (uint64_t{1} << 32) + kSlice + 12345;
  // One byte over the limit, the last slice starts at kSlice + 1 and the byte at kSlice is in
  // neither slice. So MIDDLE, written at kSlice, loses its M and is not found, and in "X?Y" the
  // '?' drops out, leaving X and Y at the seam. At exactly the limit no byte is lost and Middle is
  // listed. In the 2049-byte row TAILEND runs from 2042 to 2048, across the end of the 2048-byte
  // head, which a string search does not mind.
  return {
      {"ZeroBytes", 0, {}, "submit 1, analyze 1, 0 results"},
      {"Exactly2048",
       2048,
       {{0, "HEAD"}, {2044, "LAST"}, {2041, "END"}},
       "submit 1, analyze 1, 2 results | Head (H) 4000 | End (N) 4"},
      {"TailPastTheHeadIsFoundAsAString",
       2049,
       {{0, "HEAD"}, {2042, "TAILEND"}},
       "submit 1, analyze 1, 2 results | Tail (T) 7500 | Head (H) 4000"},
      {"ExactlyTheWholeFileLimit",
       kLimit,
       {{0, "HEAD"}, {kSlice, "MIDDLE"}, {kLimit - 7, "TAILEND"}},
       "submit 1, analyze 1, 3 results | Tail (T) 7500 | Middle (M) 7000 | Head (H) 4000"},
      {"OneByteOverTheLimit",
       kLimit + 1,
       {{0, "HEAD"}, {kSlice - 1, "X"}, {kSlice, "MIDDLE"}, {kLimit - 6, "TAILEND"}},
       "submit 1, analyze 1, 2 results | Tail (T) 7500 | Head (H) 4000"},
      {"OneByteOverTheLimitJoinsTheSlices",
       kLimit + 1,
       {{0, "HEAD"}, {kSlice - 1, "X?Y"}},
       "submit 1, analyze 1, 2 results | Join (J) 5500 | Head (H) 4000"},
      // Sparse, past 4 GiB: the last slice must come from size - 5 MiB, not
      // from that offset cut to 32 bits; the middle is not read.
      {"OverFourGiB",
       huge,
       {{0, "HEAD"},
        {kSlice - 1, "X"},
        {huge - kSlice, "Y"},
        {huge - 7, "TAILEND"},
        {uint64_t{1} << 32, "MIDDLE"}},
       "submit 1, analyze 1, 3 results | Tail (T) 7500 | Join (J) 5500 | Head (H) 4000"},
  };
}

class FileRowTest : public ::testing::TestWithParam<FileRow> {};

TEST_P(FileRowTest, AnswersByItsResultValues) {
  const FileRow& row = GetParam();
  TempDir dir;
  dir.Write(kPackFileName, FilePack());
  const std::string file = dir.WriteSparse("file", row.size, row.writes);
  struct stat st;
  // The size is checked before the library is asked, so that a file system that cannot hold such a
  // file fails the set-up and not the answer.
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  ASSERT_EQ(static_cast<uint64_t>(st.st_size), row.size);
  EXPECT_EQ(Isolated([&](const Api& api) {
              api.load(dir.path().c_str());
              return SubmitAnalyze(api, file);
            }),
            row.expected);
}

INSTANTIATE_TEST_SUITE_P(Hostile, FileRowTest, ::testing::ValuesIn(FileRows()),
                         [](const auto& p) { return std::string(p.param.name); });

// Names that are not plain files, or that the library refuses.
TEST(HostileNames, EachAnswersAtOnceByItsResultValues) {
  TempDir dir;
  dir.Write(kPackFileName, FilePack());
  const std::string contents = "HEAD TAILEND";
  const std::string matched = "submit 1, analyze 1, 2 results | Tail (T) 7500 | Head (H) 4000";
  // Accepted but without bytes: submission and analysis both answer 1 and nothing matches. A
  // refused name differs in both values, and its analysis has nothing submitted to work on.
  const std::string empty = "submit 1, analyze 1, 0 results";
  const std::string refused = "submit 0, analyze 0, 0 results";

  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.File("folder");
  std::filesystem::create_directory(folder);
  const std::string dangling = dir.File("dangling");
  ASSERT_EQ(::symlink("nowhere", dangling.c_str()), 0);
  // A path of over 300 characters, and names that are not UTF-8.
  std::string deep = dir.path();
  // Each turn adds a slash and 60 characters, so every single name stays below the usual limit of
  // 255 while the whole path passes 300. The folders are made one level at a time, since
  // create_directory needs the parent to exist.
  while (deep.size() < 300) {
    deep += "/" + std::string(60, 'd');
    std::filesystem::create_directory(deep);
  }
  const std::string long_name = deep + "/" + std::string(200, 'f');
  // The unnamed stream is closed at the end of the statement, so the contents are in the file
  // before any child reads it.
  std::ofstream(long_name) << contents;
  const std::string latin1 = dir.Write("caf\xe9-\xff\xfe.bin", contents);

  struct Row {
    const char* name;
    std::string path;
    std::string expected;
  };
  // The names with a star or a question mark belong to files that do exist, with contents that
  // would match. Their refusal is thus for the name and not for a missing file.
  const Row rows[] = {
      {"FIFO without a writer", fifo, empty},
      {"/dev/null", "/dev/null", empty},
      {"/dev/zero", "/dev/zero", empty},
      {"folder", folder, refused},
      {"dangling link", dangling, refused},
      {"missing file", dir.File("missing"), refused},
      {"star in an existing name", dir.Write("a*b", contents), refused},
      {"question mark in an existing name", dir.Write("a?b", contents), refused},
      {"empty name", "", refused},
      {"path of 300+ characters", long_name, matched},
      {"bytes that are not UTF-8", latin1, matched},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Isolated(
                  [&](const Api& api) {
                    api.load(dir.path().c_str());
                    return SubmitAnalyze(api, row.path);
                  },
                  20),
              row.expected);
  }
  // Asking about a missing file must not create it.
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

TEST(HostileNames, PackFoldersByOddNames) {
  TempDir dir;
  const std::string file = dir.Write("file", "HEAD");
  struct Row {
    const char* name;
    std::string folder;
    int32_t expected;
  };
  std::string deep = dir.File("deep");
  std::filesystem::create_directory(deep);
  while (deep.size() < 300) {
    deep += "/" + std::string(60, 'p');
    std::filesystem::create_directory(deep);
  }
  // 5 is the number of definitions in FilePack. The star and question-mark folders hold the same
  // pack as the others, so their 0 means that the name was refused.
  const Row rows[] = {
      {"not UTF-8", dir.File("d\xe9\xff"), 5},
      {"star", dir.File("d*"), 0},
      {"question mark", dir.File("d?"), 0},
      {"300+ characters", deep, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The deep folder exists already, which create_directories accepts; the other three are made
    // here.
    std::filesystem::create_directories(row.folder);
    std::ofstream(row.folder + "/" + kPackFileName, std::ios::binary) << FilePack();
    EXPECT_EQ(
        Isolated([&](const Api& api) { return std::to_string(api.load(row.folder.c_str())); }, 20),
        std::to_string(row.expected));
  }
}

// The head is read at submission, the contents at analysis.
TEST(HostileChanges, FileChangedBetweenSubmissionAndAnalysis) {
  TempDir dir;
  dir.Write(kPackFileName, FilePack());
  struct Row {
    const char* name;
    std::string before;
    std::function<void(const std::string&)> change;
    std::string expected;
  };
  // Pattern points come from the head kept at submission, string points from the file as it is at
  // analysis. Hence a deleted file fails its analysis yet still lists Head, and the file rewritten
  // as "none MIDDLE" scores 4000 for a HEAD it no longer has plus 6 x 500 for MIDDLE, while Tail
  // is gone.
  const Row rows[] = {
      {"deleted", "HEAD TAILEND", [](const std::string& p) { std::filesystem::remove(p); },
       "submit 1, analyze 0, 1 results | Head (H) 4000"},
      {"replaced by a folder", "HEAD TAILEND",
       [](const std::string& p) {
         // The file has to go first, as a folder cannot be made under a name still in use.
         std::filesystem::remove(p);
         std::filesystem::create_directory(p);
       },
       "submit 1, analyze 0, 1 results | Head (H) 4000"},
      {"truncated", "HEAD TAILEND", [](const std::string& p) { ::truncate(p.c_str(), 6); },
       "submit 1, analyze 1, 1 results | Head (H) 4000"},
      {"truncated to nothing", "HEAD TAILEND",
       [](const std::string& p) { ::truncate(p.c_str(), 0); },
       "submit 1, analyze 1, 1 results | Head (H) 4000"},
      {"grown", "HEAD",
       [](const std::string& p) { std::ofstream(p, std::ios::app) << " MIDDLE TAILEND"; },
       "submit 1, analyze 1, 3 results | Tail (T) 7500 | Middle (M) 7000 | Head (H) 4000"},
      {"rewritten without its head", "HEAD TAILEND",
       [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "none MIDDLE"; },
       "submit 1, analyze 1, 2 results | Middle (M) 7000 | Head (H) 4000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The row's name becomes part of the file's name, so it must not hold a star or a question
    // mark, which the library refuses, nor a slash.
    const std::string file = dir.Write(std::string("f-") + row.name, row.before);
    EXPECT_EQ(Isolated(
                  [&](const Api& api) {
                    api.load(dir.path().c_str());
                    std::string s = "submit " + std::to_string(api.submit(file.c_str()));
                    // The change runs in the child, between the two calls; moved before the
                    // submission or after the analysis it would test nothing. The file system is
                    // shared with the parent, so each row needs a file of its own.
                    row.change(file);
                    s += ", analyze " + std::to_string(api.analyze());
                    return s + ", " + Results(api);
                  },
                  20),
              row.expected);
  }
}

}  // namespace
}  // namespace sorn::hostile
