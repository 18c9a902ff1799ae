// Compiling readable definitions: the bytes written, what the library reads
// back, and the errors for bad source text.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "pack/pack_reader.h"
#include "pack_tool_test_support.h"
#include "support/test_support.h"

namespace sorn::packtool {
namespace {

using sorn::testing::Le16;
using sorn::testing::Le32;
using testing::Compile;

constexpr char kWorkedExample[] = R"(
[[def]]
type = "Text"
ext = "TXT"
patterns = [ { offset = 0, text = "AB" } ]
)";

// Checks the layout byte by byte, so a change in chunk order, in a length or in the width of a
// number shows up at a named offset.
TEST(BuildTest, WorkedExampleGivesThe91BytePack) {
  const auto c = Compile(kWorkedExample);
  ASSERT_TRUE(c.ok) << c.Messages();
  const std::string& p = c.pack;
  // Must hold before the substr calls below, which throw if an offset lies past the end. The
  // lengths nest: 83 is 91 less the 8-byte RIFF header, 59 runs from offset 32 to the end, and 51
  // runs from offset 40. INFO holds 19 bytes, 4+2+4 for the type and 4+2+3 for the extension, and
  // its odd length gets no pad byte.
  ASSERT_EQ(p.size(), 91u);
  // Every byte that the example fixes; 12..19, 24..27 and 56..57 are the
  // writer's choice.
  const struct {
    size_t at;
    std::string bytes;
  } fixed[] = {
      {0, "RIFF"},
      {4, Le32(83)},
      {8, "SORN"},
      {20, Le32(1)},
      {28, Le32(59)},
      {32, "DEF "},
      {36, Le32(51)},
      {40, "DATA"},
      {44, Le32(16)},
      {48, "PATT"},
      {52, Le32(8)},
      {58, Le16(0) + Le16(2) + "AB"},
      {64, "INFO"},
      {68, Le32(19)},
      {72, "TYPE" + Le16(4) + "Text"},
      {82, "EXT " + Le16(3) + "TXT"},
  };
  for (const auto& f : fixed)
    EXPECT_EQ(p.substr(f.at, f.bytes.size()), f.bytes) << "offset " << f.at;
  // A sound source must bring no warnings either; c.ok alone would let them through.
  EXPECT_TRUE(c.diags.entries().empty()) << c.Messages();
}

// What build writes, the library's reader and engine read back as written.
TEST(BuildTest, EngineScoresWhatTheSourceSays) {
  const auto c = Compile(R"(
# Two patterns and two strings: 4 x 1000 + 2 x 1 + (4 + 6) x 500.
[[def]]
type = "Caf\u00e9 format"
ext = "CAF"
mime = "application/x-cafe"
fnum = -7
remark = 'tab\x09here'
patterns = [ { offset = 0, hex = "CA FE ba be" }, { offset = 8, text = "ok" } ]
strings = [ { text = "tail" }, { hex = "53 54 52 49 4E 47" } ]

[[def]]
type = "Other"
ext = "OTH"
patterns = [ { offset = 0, hex = "00" } ]
)");
  ASSERT_TRUE(c.ok) << c.Messages();
  const auto set = ParseDefsPack(c.pack);
  // The declared count comes from the header and the read count from the chunks that were read; a
  // sound pack has them equal.
  ASSERT_EQ(set->declared_count(), 2);
  ASSERT_EQ(set->read_count(), 2);
  // Definitions are numbered from 1. The character U+00E9 is stored as the single Windows-1252
  // byte E9, not as UTF-8.
  EXPECT_EQ(set->at(1).type, "Caf\xE9 format");
  EXPECT_EQ(set->at(1).ext, "CAF");
  EXPECT_EQ(*set->Info(1, pack::Tag::kMime), "application/x-cafe");
  // The number is kept as four raw little-endian bytes, so -7 reads back as F9 FF FF FF.
  EXPECT_EQ(*set->Info(1, pack::Tag::kFnum), Le32(-7));
  EXPECT_EQ(*set->Info(1, pack::Tag::kRem), "tab\there");
  // A field that the source leaves out gives a null pointer, so code that dereferences the result
  // of Info must know that the field is there.
  EXPECT_EQ(set->Info(1, pack::Tag::kName), nullptr);

  Engine engine(Engine::Options{.yield = false});
  engine.SetDefinitions(set);
  // Four dots fill offsets 4 to 7 and put "ok" at offset 8, where the second pattern wants it.
  // Both strings appear here in lower case although the pack holds them in upper case, so the
  // match must ignore the file's letter case.
  std::string file = "\xCA\xFE\xBA\xBE....ok and then a tail, a string";
  engine.Submit("f", MemorySource::Holding(file));
  engine.Analyze();
  // The second definition wants 00 at offset 0, where this file has CA, so it must give no result.
  ASSERT_EQ(engine.results().count(), 1);
  // Pattern bytes at offset 0 count 1000 each, those at offset 8 count 1 each, and string bytes
  // 500 each: 4000 + 2 + 2000 + 3000 = 9002.
  EXPECT_EQ(engine.results().PointsAtRank(1), 4 * 1000 + 2 + 4 * 500 + 6 * 500);
}

TEST(BuildTest, TextStringsAreUpperCasedAndVerbatimOnesKept) {
  const auto c = Compile(R"(
[[def]]
type = "T"
ext = "T"
patterns = [ { offset = 0, text = "ab" } ]
strings = [ { text = "mixed \u00e9" }, { hex = "61", verbatim = true } ]
)");
  ASSERT_TRUE(c.ok) << c.Messages();
  const auto set = ParseDefsPack(c.pack);
  // The records start directly with the offset; the two bytes that precede them in the PATT chunk
  // are not part of this value.
  EXPECT_EQ(set->at(1).patterns, Le16(0) + Le16(2) + "ab");  // patterns keep their case
  // The length counts Windows-1252 bytes after conversion: "mixed é" is 7 bytes, though it would
  // be 8 in UTF-8. Upper-casing covers é too, E9 becoming C9.
  EXPECT_EQ(set->at(1).strings, Le32(7) + "MIXED \xC9" + Le32(1) + "a");
  // The verbatim string can never match, and build says so.
  EXPECT_NE(c.Messages().find("t.toml:2:1: warning: string 2 'a' holds lower-case letters"),
            std::string::npos)
      << c.Messages();
}

// The source holds one definition, yet the header must say 5 and the build must still succeed,
// which allows packs whose count is deliberately off.
TEST(BuildTest, PackCountOverridesTheHeaderCount) {
  const auto c = Compile(std::string("[pack]\ncount = 5\n") + kWorkedExample);
  ASSERT_TRUE(c.ok) << c.Messages();
  EXPECT_EQ(ReadLE32(c.pack, 20), 5);
}

TEST(BuildTest, BadSourceTextIsReportedWithFileLineAndColumn) {
  const std::string head = "[[def]]\ntype = \"T\"\next = \"T\"\n";
  const struct {
    std::string source;
    // Columns count from 1 and point as closely as they can. In hex = "41 424" the quote is at
    // column 34 and the first digit at 35, so the unpaired last 4 is at column 40. A wrong offset
    // is reported at column 14, the brace that opens its pattern.
    std::string message;  // one line of the output
  } cases[] = {
      {head + "patterns = [ { offset = 40000, hex = \"00\" } ]\n",
       "t.toml:4:14: error: pattern offset 40000 is past 32767"},
      {head + "patterns = [ { offset = -1, hex = \"00\" } ]\n",
       "t.toml:4:14: error: pattern offset -1 is negative"},
      {head + "patterns = [ { offset = 0, hex = \"41 424\" } ]\n",
       "t.toml:4:40: error: pattern hex: odd number of hex digits"},
      {head + "patterns = [ { offset = 0, hex = \"4x\" } ]\n",
       "t.toml:4:36: error: pattern hex: 'x' is not a hex digit"},
      {head + "patterns = [ { offset = 0, text = 'a\\qb' } ]\n",
       "t.toml:4:37: error: pattern text: unknown escape"},
      {head + "patterns = [ { offset = 0, text = \"\u0100\" } ]\n",
       "t.toml:4:36: error: pattern text: character U+0100 has no Windows-1252 byte"},
      {head + "patterns = [ { offset = 0 } ]\n",
       "t.toml:4:14: error: pattern has neither hex nor text"},
      {head + "patterns = [ { hex = \"00\" } ]\n", "t.toml:4:14: error: pattern has no offset"},
      {head + "patterns = [ { offset = 0, hex = \"00\", text = \"A\" } ]\n",
       "error: pattern has both hex and text"},
      {head + "patterns = [ { offset = 0, hex = \"00\" } ]\nstrings = [ { hex = \"41 62\" } ]\n",
       "t.toml:5:21: error: hex string could never match: its byte 62 (at index 1) is a lower-case "
       "letter"},
      {head + "patterns = [ { offset = 0, hex = \"00\" } ]\nmagic = 1\n",
       "t.toml:5:1: error: unknown key 'magic' in a definition"},
      {"[[def]]\next = \"T\"\npatterns = [ { offset = 0, hex = \"00\" } ]\n",
       "t.toml:1:1: error: definition has no type"},
      {"[[def]]\ntype = \"T\"\npatterns = [ { offset = 0, hex = \"00\" } ]\n",
       "t.toml:1:1: error: definition has no ext"},
      {head, "t.toml:1:1: error: definition has no patterns"},
      {"[def]\ntype = \"T\"\n", "error: write each definition as [[def]]"},
      {"[[def]\n", "t.toml:1:7: error: "},
      {head + "patterns = [ { offset = 0, hex = \"00\" } ]\nfnum = 3000000000\n",
       "t.toml:5:8: error: fnum must be a signed 32-bit integer"},
      {"[[def]]\ntype = \"T\"\next = '" + std::string(32768, 'E') +
           "'\npatterns = [ { offset = 0, hex = \"00\" } ]\n",
       "t.toml:3:7: error: ext is 32768 bytes, over the 32767"},
      {head + "patterns = [ { offset = 0, text = '" + std::string(32768, 'P') + "' } ]\n",
       "t.toml:4:35: error: pattern is 32768 bytes, over 32767"},
  };
  for (const auto& c : cases) {
    const auto out = Compile(c.source);
    // Two cases carry 32768 letters, one more than the limit, so the source is trimmed before it
    // is printed.
    EXPECT_FALSE(out.ok) << c.source.substr(0, 200);
    EXPECT_NE(out.Messages().find(c.message), std::string::npos)
        << "wanted: " << c.message << "\ngot:\n"
        << out.Messages().substr(0, 500);
  }
}

// Definitions that can't match are legal input, so they must give warnings and leave c.ok true.
// The raw string has no leading newline, which puts the four [[def]] lines at 1, 6, 11 and 16, the
// lines named in the messages.
TEST(BuildTest, NeverMatchingDefinitionsAreWarnedAboutButBuilt) {
  const auto c = Compile(R"([[def]]
type = "Far"
ext = "F"
patterns = [ { offset = 2040, hex = "00 01 02 03 04 05 06 07 08" } ]

[[def]]
type = "Empty"
ext = "E"
patterns = []

[[def]]
type = "Again"
ext = "F"
patterns = [ { offset = 0, hex = "41" } ]

[[def]]
type = "And again"
ext = "F"
patterns = [ { offset = 0, hex = "41" } ]
)");
  ASSERT_TRUE(c.ok) << c.Messages();
  const std::string m = c.Messages();
  // The pattern ends at 2040 + 9 = 2049, one byte past the 2048 that are looked at.
  EXPECT_NE(m.find("t.toml:1:1: warning: pattern 1 (offset 2040, 9 bytes) reaches past the first "
                   "2048 bytes"),
            std::string::npos)
      << m;
  EXPECT_NE(m.find("t.toml:6:1: warning: no pattern records: never matches"), std::string::npos)
      << m;
  // Definitions 3 and 4 have different types but the same extension and pattern, so the type does
  // not count in the comparison.
  EXPECT_NE(m.find("t.toml:16:1: warning: duplicate of definition 3"), std::string::npos) << m;
}

}  // namespace
}  // namespace sorn::packtool
