// Each finding of check on a small crafted pack.
#include "check.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "pack/pack_reader.h"
#include "support/test_support.h"

namespace sorn::packtool {
namespace {

using sorn::testing::Chunk;
using sorn::testing::Def;
using sorn::testing::Field;
using sorn::testing::Le16;
using sorn::testing::Le32;
using sorn::testing::Pack;
using sorn::testing::RawPack;

// Runs the checker and the reader over the same bytes and gives the printed findings as text. The
// parse result is dereferenced for every case, even the one with a wrong signature, so
// ParseDefsPack must return a set for broken input too.
std::string Report(const std::string& pack) {
  std::ostringstream out;
  PrintFindings(CheckPack(pack, pack.size()), *ParseDefsPack(pack), out);
  return out.str();
}

// Tags are four characters wide, hence the space that fills up "EXT ". The type Good is the name
// that findings show in parentheses after the definition number.
const std::string kInfo = Chunk("INFO", Field("TYPE", "Good") + Field("EXT ", "G"));
// One pattern record: offset 0, length 1, the byte A. Two bytes stand before the first record, and
// they are built with an explicit count because a literal would end at its first zero.
const std::string kPatt = Chunk("PATT", std::string(2, '\0') + Le16(0) + Le16(1) + "A");
// Puts DATA before INFO. Tests pass their own data payload or info chunk to break one part while
// the other stays sound.
std::string DefOf(const std::string& data_payload, const std::string& info = kInfo) {
  return Chunk("DEF ", Chunk("DATA", data_payload) + info);
}
// Takes bare records, so a case can give none at all or one whose stated length is wrong.
std::string PattOf(const std::string& block) { return Chunk("PATT", std::string(2, '\0') + block); }

// Guards against false alarms: a pack with patterns and a string must produce no output at all,
// not even a summary line.
TEST(CheckTest, APackThatBuildWritesIsClean) {
  EXPECT_EQ(Report(Pack({Def("Text", "TXT").Pattern(0, "AB").String("CD"),
                         Def("Other", "OTH").Pattern(4, "XY")})),
            "");
}

// Each case starts from sound parts and changes one thing. RawPack takes the header count apart
// from the chunks, so the two can disagree, as with a count of 3 over a single definition.
TEST(CheckTest, ReportsEachDeparture) {
  const std::string good = DefOf(kPatt);
  const std::string pack = Pack({Def("Text", "TXT").Pattern(0, "AB")});
  // The byte counts in the messages can be worked out. Cutting 3 bytes off the pack leaves its
  // 59-byte area 3 short. An INFO chunk that claims 50 bytes but holds one 4+2+4 byte field
  // overruns by 40. A pattern record of 9 bytes with 1 present overruns by 8, and two bytes at
  // offset 2047 end at 2049, past 2048.
  const struct {
    const char* name;
    std::string pack;
    // May be just a part of the printed line, as some cases leave out the definition it belongs
    // to. The name in parentheses comes from the last TYPE value, so the repeated-field case
    // expects Newer, and it is absent where there is no TYPE field. Tags are case-sensitive:
    // 'Type' is unknown and gives no name.
    std::string line;
  } cases[] = {
      {"count above the chunks", RawPack(3, good), "pack: header count 3 but 1 \"DEF \" chunks"},
      {"count below the chunks", RawPack(1, good + good),
       "definition 2: \"DEF \" chunk past the header count 1: not read"},
      {"negative count", RawPack(-1, ""), "pack: negative definition count -1"},
      {"unknown chunk in the area", RawPack(2, good + Chunk("JUNK", "")),
       "definition 2: unknown chunk 'JUNK' in the definitions area"},
      {"misplaced chunk", RawPack(1, Chunk("DEF ", kPatt + Chunk("DATA", kPatt) + kInfo)),
       "definition 1 (Good): misplaced chunk 'PATT' in the \"DEF \" chunk: not read"},
      {"unknown chunk in DATA", RawPack(1, DefOf(kPatt + Chunk("XTRA", "1"))),
       "definition 1 (Good): unknown chunk 'XTRA' in the \"DATA\" chunk"},
      {"pad byte between definitions", RawPack(2, good + std::string(1, '\0') + good),
       "definition 2: pad byte before this definition's \"DEF \" chunk"},
      {"pad byte inside a definition",
       RawPack(1, Chunk("DEF ", Chunk("DATA", kPatt) + kInfo + std::string(1, '\0'))),
       "definition 1 (Good): pad byte at the end of the \"DEF \" chunk"},
      {"bytes after the area", pack + "tail", "pack: 4 bytes after the definitions area"},
      {"area past the file", pack.substr(0, pack.size() - 3),
       "pack: definitions area length 59 runs past the end of the file by 3 bytes"},
      {"chunk past its container",
       RawPack(1, Chunk("DEF ", Chunk("DATA", kPatt) + "INFO" + Le32(50) + Field("TYPE", "Good"))),
       "chunk 'INFO' length 50 runs past the end of the \"DEF \" chunk by 40 bytes"},
      {"negative chunk length", RawPack(1, Chunk("DEF ", "DATA" + Le32(-5) + kInfo)),
       "definition 1: chunk 'DATA' in the \"DEF \" chunk has a negative length -5"},
      {"negative field length",
       RawPack(1, DefOf(kPatt, Chunk("INFO", Field("TYPE", "T") + "EXT " + Le16(-1)))),
       "info field 'EXT ' has a negative length -1"},
      {"no pattern records", RawPack(1, DefOf(PattOf(""))),
       "definition 1 (Good): no pattern records: never matches"},
      {"no DATA chunk", RawPack(1, Chunk("DEF ", kInfo)), "definition 1 (Good): no \"DATA\" chunk"},
      {"only size-0 patterns", RawPack(1, DefOf(PattOf(Le16(0) + Le16(0) + Le16(5) + Le16(0)))),
       "definition 1 (Good): only size-0 patterns: never matches"},
      {"pattern past the head",
       RawPack(1, DefOf(PattOf(Le16(0) + Le16(1) + "A" + Le16(2047) + Le16(2) + "BC"))),
       "definition 1 (Good): pattern 2 (offset 2047, 2 bytes) reaches past the first 2048 bytes"},
      {"negative pattern offset", RawPack(1, DefOf(PattOf(Le16(-4) + Le16(1) + "A"))),
       "definition 1 (Good): pattern record 1 has a negative offset (-4)"},
      {"pattern record cut short", RawPack(1, DefOf(PattOf(Le16(0) + Le16(9) + "A"))),
       "pattern record 1 of 9 bytes runs past the end of its block by 8 bytes"},
      {"lower-case string",
       RawPack(1, DefOf(kPatt + Chunk("STRN", std::string(2, '\0') + Le32(3) + "AbC"))),
       "definition 1 (Good): string 1 'AbC' holds lower-case letters"},
      {"negative string length",
       RawPack(1, DefOf(kPatt + Chunk("STRN", std::string(2, '\0') + Le32(-1)))),
       "string record 1 has a negative length (-1)"},
      {"missing type", RawPack(1, DefOf(kPatt, Chunk("INFO", Field("EXT ", "E")))),
       "definition 1: no type (\"TYPE\" field)"},
      {"missing extension", RawPack(1, DefOf(kPatt, Chunk("INFO", Field("TYPE", "T")))),
       "definition 1 (T): no extension (\"EXT \" field)"},
      {"tag in other letter case",
       RawPack(1, DefOf(kPatt, Chunk("INFO", Field("Type", "T") + Field("EXT ", "E")))),
       "definition 1: unknown info field tag 'Type'"},
      {"repeated field",
       RawPack(1,
               DefOf(kPatt, kInfo + Chunk("INFO", Field("TYPE", "New") + Field("TYPE", "Newer")))),
       "definition 1 (Newer): 2 'TYPE' fields: the last one wins"},
      {"repeated INFO", RawPack(1, DefOf(kPatt, kInfo + kInfo)),
       "definition 1 (Good): 2 \"INFO\" chunks: later values win"},
      {"duplicate definitions",
       RawPack(2, good + DefOf(kPatt, Chunk("INFO", Field("TYPE", "Twin") + Field("EXT ", "G")))),
       "definition 2 (Twin): duplicate of definition 1"},
      {"not a pack", std::string("RIFF\0\0\0\0SORX", 12), "pack: not a definitions pack"},
  };
  for (const auto& c : cases) {
    const std::string report = Report(c.pack);
    // Searches the report instead of comparing it whole, since one fault may bring further
    // findings, such as a damaged DATA chunk that also leaves the definition without patterns.
    EXPECT_NE(report.find(c.line), std::string::npos)
        << c.name << "\nwanted: " << c.line << "\ngot:\n"
        << report;
  }
}

}  // namespace
}  // namespace sorn::packtool
