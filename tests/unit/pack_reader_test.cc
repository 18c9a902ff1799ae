/*
 * Checks how the bytes of a pack become a set of definitions, for whole packs and for damaged
 * ones. Small helpers assemble chunks and fields byte by byte, two tables of cases join them into
 * payloads with known oddities, and the tests parse each and compare what was read. The walk over
 * the definitions area and the walk inside one definition are tested apart. Throughout, bad input
 * still gives a set that can be used: the declared count stays as the header has it, the read
 * count covers what was found, and damage() names the first fault inside a definition. Definitions
 * are numbered from 1.
 */
#include "pack/pack_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "support/test_support.h"

namespace sorn {
namespace {

using testing::Chunk;
using testing::Def;
using testing::Field;
using testing::Le16;
using testing::Le32;
using testing::RawPack;

// A PATT payload opens with two bytes the reader drops, followed by records of offset, length and
// bytes. Here that is one record: offset 0, length 2, "AB".
const std::string kPattAB = Chunk("PATT", Le16(0) + Le16(0) + Le16(2) + "AB");

// Sets only TYPE, so ext stays empty, and the type name is what tells the definitions of a pack
// apart in the walk tests.
std::string DefChunk(const std::string& type, const std::string& patt = kPattAB) {
  return Chunk("DEF ", Chunk("DATA", patt) + Chunk("INFO", Field("TYPE", type)));
}

std::string WorkedExample() { return testing::Pack({Def("Text", "TXT").Pattern(0, "AB")}); }

TEST(PackReaderTest, WorkedExampleLoadsOneDefinition) {
  const auto set = ParseDefsPack(WorkedExample());
  ASSERT_EQ(set->declared_count(), 1);
  ASSERT_EQ(set->read_count(), 1);
  EXPECT_EQ(set->at(1).type, "Text");
  EXPECT_EQ(set->at(1).ext, "TXT");
  // The block is kept as raw records, without the two bytes that open the PATT payload.
  EXPECT_EQ(set->at(1).patterns, Le16(0) + Le16(2) + "AB");
  EXPECT_EQ(set->at(1).strings, "");
}

TEST(PackReaderTest, BytesTheReaderSkipsChangeNothing) {
  std::string pack = WorkedExample();
  // Offsets 4 to 7 follow the RIFF tag, 12 to 19 follow the SORN tag, 24 to 27 stand before the
  // area length, and 56 and 57 open the PATT payload. The gaps matter: 20 to 23 hold the count and
  // 28 to 31 the area length, both of which are read. A change to the layout WorkedExample writes
  // shifts these numbers.
  for (size_t off : {4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18, 19, 24, 25, 26, 27, 56, 57}) {
    pack[off] = '\x5a';
  }
  // Bytes after the area must add nothing, even when they end in a definition's tag.
  pack += "trailing garbage DEF ";
  const auto set = ParseDefsPack(pack);
  EXPECT_EQ(set->declared_count(), 1);
  EXPECT_EQ(set->at(1).type, "Text");
  EXPECT_EQ(set->at(1).ext, "TXT");
  EXPECT_EQ(set->at(1).patterns, Le16(0) + Le16(2) + "AB");
}

TEST(PackReaderTest, UnrecognisedFilesGiveNoDefinitions) {
  const std::string good = WorkedExample();
  std::string not_riff = good, not_sorn = good, lower = good;
  not_riff[0] = 'X';
  not_sorn[11] = 'X';
  lower.replace(8, 4, "sorn");
  // Eleven bytes stop one short of the end of the SORN tag, which fills offsets 8 to 11. The
  // lower-case variant shows that the tag is matched by exact case.
  for (const std::string& pack : {std::string(), good.substr(0, 11), not_riff, not_sorn, lower}) {
    // A rejected file still gives a set that can be dereferenced, with both counts zero.
    const auto set = ParseDefsPack(pack);
    EXPECT_EQ(set->declared_count(), 0);
    EXPECT_EQ(set->read_count(), 0);
  }
}

// Damage to a good pack, and what the reader then takes.
struct WalkCase {
  const char* name;
  std::string pack;
  // The count as the header states it, kept even when it is negative or larger than what was read.
  int32_t declared;
  std::vector<std::string> types;  // type names of the definitions read
};

std::vector<WalkCase> WalkCases() {
  const std::string a = DefChunk("A"), b = DefChunk("B"), c = DefChunk("C");
  // The pad byte lies inside the DEF payload and is counted in its length, so the next definition
  // starts where the reader expects it.
  const std::string info_then_pad = Chunk(
      "DEF ", Chunk("DATA", kPattAB) + Chunk("INFO", Field("TYPE", "A")) + std::string(1, '\0'));
  // The walk goes chunk by chunk and does not search for the next tag. A stray zero between
  // definitions makes the next four bytes read as zero, D, E, F, which ends the walk although B
  // and C follow; a LIST chunk ends it too. Le32(-8) with a.substr(8) swaps the eight-byte header
  // of A for one with a negative length. The replace at offset 28 overwrites the area length: too
  // large a value is cut to the file, a negative one leaves the area empty.
  return {
      {"CountAboveChunksLeavesTheRestEmpty", RawPack(5, a + b + c), 5, {"A", "B", "C"}},
      {"ChunksAfterTheCountAreNotRead", RawPack(2, a + b + c), 2, {"A", "B"}},
      {"OtherChunkInAreaEndsTheWalk", RawPack(3, a + Chunk("LIST", "x") + b + c), 3, {"A"}},
      {"PadByteAtEndOfDefPayloadIsHarmless", RawPack(2, info_then_pad + b), 2, {"A", "B"}},
      {"PadByteBetweenDefinitionsEmptiesTheRest",
       RawPack(3, a + std::string(1, '\0') + b + c),
       3,
       {"A"}},
      {"NegativeDefLengthEndsTheWalk", RawPack(2, "DEF " + Le32(-8) + a.substr(8) + b), 2, {}},
      {"NegativeCountLoadsNothing", RawPack(-1, a), -1, {}},
      {"HugeCountFollowsWhatThePackHolds", RawPack(INT32_MAX, a), INT32_MAX, {"A"}},
      {"AreaLengthPastTheFileTakesTheRest", RawPack(1, a).replace(28, 4, Le32(1000000)), 1, {"A"}},
      {"NegativeAreaLengthGivesAnEmptyArea", RawPack(1, a).replace(28, 4, Le32(-1)), 1, {}},
      {"DefShorterThanFourBytesIsNotRead", RawPack(2, a + "DEF"), 2, {"A"}},
  };
}

TEST(PackReaderTest, WalkOfTheDefinitionsArea) {
  for (const WalkCase& c : WalkCases()) {
    SCOPED_TRACE(c.name);
    const auto set = ParseDefsPack(c.pack);
    EXPECT_EQ(set->declared_count(), c.declared);
    // Must be an ASSERT, since the loop below asks for definitions by number. A failure here also
    // ends the test before the remaining cases.
    ASSERT_EQ(set->read_count(), static_cast<int32_t>(c.types.size()));
    for (size_t i = 0; i < c.types.size(); ++i) {
      EXPECT_EQ(set->at(static_cast<int32_t>(i) + 1).type, c.types[i]);
    }
  }
}

TEST(PackReaderTest, ShortHeaderReadsMissingBytesAsZero) {
  // 22 bytes: the count's first two bytes exist, the rest of the header not.
  std::string pack = "RIFF" + Le32(0) + "SORN" + std::string(8, '\0') + Le16(0x0102);
  const auto set = ParseDefsPack(pack);
  EXPECT_EQ(set->declared_count(), 0x0102);
  EXPECT_EQ(set->read_count(), 0);
  // Twelve bytes end right after the SORN tag, so no byte of the count exists and it reads as
  // zero.
  EXPECT_EQ(ParseDefsPack(pack.substr(0, 12))->declared_count(), 0);
}

// One definition's payload, what the definition holds afterwards, and the
// first damage the walk met ("" when every record is whole).
struct DefCase {
  const char* name;
  // The payload only; the test wraps it in the DEF chunk header.
  std::string def_payload;
  // The last two are raw record blocks without the two bytes that open a PATT or STRN payload;
  // damaged records stay in them as stored.
  std::string type, ext, patterns, strings;
  // Given without the "definition 1: " that the reader puts in front; rows that leave it out
  // expect no damage.
  std::string damage = {};
};

std::vector<DefCase> DefCases() {
  // What is left of kPattAB's payload once its first two bytes are dropped.
  const std::string block = Le16(0) + Le16(2) + "AB";
  const std::string data = Chunk("DATA", kPattAB);
  // A length past the end takes what is there: TYPE with length 50 and three bytes left gives
  // "abc". A negative chunk length ends its container's walk, while a negative field length gives
  // an empty value and the walk goes on. One leftover byte is harmless, but three, as in "INF",
  // count as a cut chunk. The three-letter tag "EXT" shifts its field by a byte, so the length is
  // read from a zero and "x" as 0x7800 = 30720, which runs past the end.
  return {
      {"TwoTypeFieldsTheSecondWins",
       data + Chunk("INFO", Field("TYPE", "one") + Field("TYPE", "two")), "two", "", block, ""},
      {"SecondInfoChunkOverwritesOnlyWhatItCarries",
       data + Chunk("INFO", Field("TYPE", "one") + Field("EXT ", "E1")) +
           Chunk("INFO", Field("TYPE", "two")),
       "two", "E1", block, ""},
      {"SecondDataChunkOverwritesPatterns",
       data + Chunk("DATA", Chunk("PATT", Le16(0) + Le16(0) + Le16(1) + "Z")), "", "",
       Le16(0) + Le16(1) + "Z", ""},
      {"TagsAreMatchedByteForByte",
       data + Chunk("INFO", Field("Type", "t") + Field("EXT_", "e") + Field("EXT", "x")), "", "",
       block, "", "an info field runs past the end of its container"},
      {"PattOfTwoBytesGivesAnEmptyBlock", Chunk("DATA", Chunk("PATT", "xx")), "", "", "", ""},
      {"PattOutsideDataAndInfoInsideDataArePassedOver",
       kPattAB + Chunk("DATA", Chunk("INFO", Field("TYPE", "t"))), "", "", "", ""},
      {"UnknownChunksArePassedOver",
       Chunk("JUNK", "123") + Chunk("DATA", Chunk("ZZZZ", "") + kPattAB) +
           Chunk("INFO", Field("NOPE", "q") + Field("EXT ", "E")),
       "", "E", block, ""},
      {"StringBlockAfterItsPrefix", Chunk("DATA", Chunk("STRN", "--" + Le32(2) + "XY") + kPattAB),
       "", "", block, Le32(2) + "XY"},
      {"FieldRunningPastThePayloadTakesTheRest",
       data + Chunk("INFO", Field("EXT ", "E") + "TYPE" + Le16(50) + "abc"), "abc", "E", block, "",
       "an info field runs past the end of its container"},
      {"NegativeFieldLengthTakesAnEmptyValueAndGoesOn",
       data + Chunk("INFO", Field("TYPE", "x") + "TYPE" + Le16(-1) + Field("EXT ", "E")), "", "E",
       block, "", "an info field reads a negative length or offset"},
      {"NegativeChunkLengthEndsTheWalkOfItsContainer",
       Chunk("INFO", Field("TYPE", "kept")) + "DATA" + Le32(-16) + data, "kept", "", "", "",
       "a chunk reads a negative length or offset"},
      {"NegativeLengthInsideDataKeepsEarlierBlocks",
       Chunk("DATA", kPattAB + "STRN" + Le32(-1) + "zz"), "", "", block, "",
       "a chunk reads a negative length or offset"},
      {"ChunkOfOneByteEndsTheWalk", data + "I", "", "", block, ""},
      {"CutChunkHeaderReadsMissingLengthBytesAsZero", data + "INF", "", "", block, "",
       "a chunk runs past the end of its container"},
      {"CutBlockChunkInsideData", Chunk("DATA", kPattAB + "STRN" + Le32(9) + "--"), "", "", block,
       "", "a chunk runs past the end of its container"},
      {"FieldHeaderCutShort",
       data + Chunk("INFO", Field("TYPE", "t") + "EXT " + std::string(1, 'x')), "t", "", block, "",
       "an info field runs past the end of its container"},
      {"NegativePatternOffset", Chunk("DATA", Chunk("PATT", Le16(0) + Le16(-1) + Le16(1) + "Z")),
       "", "", Le16(-1) + Le16(1) + "Z", "", "a pattern record reads a negative length or offset"},
      {"PatternRecordCut", Chunk("DATA", Chunk("PATT", Le16(0) + block + Le16(0) + Le16(5) + "Z")),
       "", "", block + Le16(0) + Le16(5) + "Z", "",
       "a pattern record runs past the end of its container"},
      {"PatternHeaderCutShort", Chunk("DATA", Chunk("PATT", Le16(0) + block + Le16(0) + "x")), "",
       "", block + Le16(0) + "x", "", "a pattern record runs past the end of its container"},
      {"StringRecordCut", Chunk("DATA", Chunk("STRN", "--" + Le32(2) + "XY" + Le32(4) + "Z")), "",
       "", "", Le32(2) + "XY" + Le32(4) + "Z",
       "a string record runs past the end of its container"},
      {"NegativeStringLength", Chunk("DATA", Chunk("STRN", "--" + Le32(-2) + "XY")), "", "", "",
       Le32(-2) + "XY", "a string record reads a negative length or offset"},
      {"LastByteOfABlockIsHarmless", Chunk("DATA", Chunk("PATT", Le16(0) + block + "x")), "", "",
       block + "x", ""},
  };
}

TEST(PackReaderTest, WalkInsideOneDefinition) {
  for (const DefCase& c : DefCases()) {
    SCOPED_TRACE(c.name);
    const auto set = ParseDefsPack(RawPack(1, Chunk("DEF ", c.def_payload)));
    ASSERT_EQ(set->read_count(), 1);
    const Definition& d = set->at(1);
    EXPECT_EQ(d.type, c.type);
    EXPECT_EQ(d.ext, c.ext);
    EXPECT_EQ(d.patterns, c.patterns);
    EXPECT_EQ(d.strings, c.strings);
    // Damage is reported with the number of the definition it was met in.
    EXPECT_EQ(set->damage(), c.damage.empty() ? "" : "definition 1: " + c.damage);
  }
}

// A definition found damaged is read again from its start: what it had
// taken before the damage counts once, and later values still win.
TEST(PackReaderTest, DamagedDefinitionKeepsEachInfoFieldOnce) {
  const std::string info =
      Chunk("INFO", Field("MIME", "a/one") + Field("NAME", "n") + Field("MIME", "a/two"));
  // "INF" is a cut chunk header, placed after the INFO chunk so that all fields have been taken by
  // the time the damage is met.
  for (const std::string& after : {std::string(), std::string("INF")}) {
    SCOPED_TRACE(after.empty() ? "whole" : "damaged");
    const auto set = ParseDefsPack(RawPack(2, Chunk("DEF ", info + after) + DefChunk("B")));
    ASSERT_EQ(set->read_count(), 2);
    EXPECT_EQ(set->damage().empty(), after.empty());
    ASSERT_NE(set->Info(1, pack::Tag::kMime), nullptr);
    EXPECT_EQ(*set->Info(1, pack::Tag::kMime), "a/two");
    EXPECT_EQ(*set->Info(1, pack::Tag::kName), "n");
    // One MIME and one NAME for the whole set; B's TYPE is not counted here. Fields kept from both
    // readings of the damaged definition would make this larger.
    EXPECT_EQ(set->extra_info().size(), 2u);
    // Damage in one definition does not stop the next from being read, because the DEF chunk's own
    // length is sound.
    EXPECT_EQ(set->at(2).type, "B");
  }
}

TEST(PackReaderTest, TenThousandUnknownChunksAreWalkedOver) {
  std::string payload;
  // Each empty chunk is a bare eight-byte header, so the INFO chunk begins 80000 bytes into the
  // payload, and the walk must advance even when a length is zero.
  for (int i = 0; i < 10000; ++i) payload += Chunk("JUNK", "");
  payload += Chunk("INFO", Field("TYPE", "last"));
  const auto set = ParseDefsPack(RawPack(1, Chunk("DEF ", payload)));
  ASSERT_EQ(set->read_count(), 1);
  EXPECT_EQ(set->at(1).type, "last");
}

TEST(PackReaderTest, MissingPackGivesNoDefinitionsAndCreatesNothing) {
  testing::TempDir dir;
  const auto set = LoadDefsPackFromFolder(dir.path());
  EXPECT_EQ(set->declared_count(), 0);
  // An ifstream opens for reading only and creates no file itself, so a file found here could only
  // have come from the loader.
  EXPECT_FALSE(std::ifstream(dir.File(kPackFileName)).good());
}

TEST(PackReaderTest, LoadsThePackOfAFolder) {
  testing::TempDir dir;
  dir.Write(kPackFileName, WorkedExample());
  // The folder loader finds the pack by kPackFileName, while the file loader takes the full path;
  // both must read the same file.
  EXPECT_EQ(LoadDefsPackFromFolder(dir.path())->read_count(), 1);
  EXPECT_EQ(LoadDefsPackFile(dir.File(kPackFileName))->at(1).ext, "TXT");
}

}  // namespace
}  // namespace sorn
