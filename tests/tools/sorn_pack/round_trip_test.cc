// dump then build: the same bytes for packs that build wrote; for other
// packs, a pack that the library reads exactly as it reads the original.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "default_pack.h"
#include "dump.h"
#include "pack/pack_reader.h"
#include "pack_tool_test_support.h"
#include "support/test_support.h"
#include "text/text_codec.h"

namespace sorn::packtool {
namespace {

using sorn::testing::Chunk;
using sorn::testing::Def;
using sorn::testing::Field;
using sorn::testing::Le16;
using sorn::testing::Le32;
using sorn::testing::Pack;
using sorn::testing::RawPack;
using testing::Compile;

// Dumps the pack to TOML text and compiles that text again. A failed compile is recorded without
// stopping the test, with the compiler's messages and the whole dump, and whatever pack it left is
// still returned, so the caller's comparison runs as well.
std::string Rebuilt(const std::string& pack) {
  const std::string text = DumpDefinitions(*ParseDefsPack(pack), "test pack");
  const auto c = Compile(text, "dump.toml");
  EXPECT_TRUE(c.ok) << c.Messages() << "\n" << text;
  return c.pack;
}

// Everything of a pack that the library and the tools take from it.
struct Reading {
  // The count the pack states, held apart from the definitions because the two can differ:
  // RawPack(4, ...) around two DEF chunks declares more than there is to read.
  int32_t declared;
  std::vector<std::vector<std::string>> defs;
  bool operator==(const Reading&) const = default;
};

Reading ReadingOf(const std::string& pack) {
  // The result is used without a check, here and in Rebuilt, so ParseDefsPack has to hand back a
  // set even for bytes that are no pack, as in the "not a pack" case.
  const auto set = ParseDefsPack(pack);
  Reading r{set->declared_count(), {}};
  // Definitions are numbered from 1. The bound is the number read and not the number declared,
  // which may be too high or negative (4 and -3 in the cases below).
  for (int32_t i = 1; i <= set->read_count(); ++i) {
    const Definition& d = set->at(i);
    std::vector<std::string> fields{std::string(d.type), std::string(d.ext),
                                    std::string(d.patterns), std::string(d.strings)};
    for (int t = 2; t < pack::kTagCount; ++t) {
      const ByteView* v = set->Info(i, static_cast<pack::Tag>(t));
      // The "=" keeps an empty value apart from a missing one: present but empty gives "=",
      // missing gives "absent", and a value spelling that very word gives "=absent".
      fields.push_back(v ? "=" + std::string(*v) : "absent");
    }
    r.defs.push_back(fields);
  }
  return r;
}

TEST(RoundTripTest, BuildOfDumpGivesBackEveryPackThatBuildWrote) {
  // The raw string hands the backslashes to the TOML parser as written. Two layers of escapes
  // follow: in a double-quoted value TOML turns four backslashes into two, which the tool's own
  // escapes then read as one; in a single-quoted value such as 'A\x81B' TOML changes nothing and
  // the tool decodes \x81.
  const auto c = Compile(R"(
[[def]]
type = "Entit\u00e9 \u20ac \\\\ 'quoted' \"double\""
ext = 'A\x81B'
mime = "a/b"
name = "n"
tag = "t"
fnum = 123456
url = "u"
user = "us"
mail = "m"
home = "h"
remark = 'line\x0Aline'
patterns = [
  { offset = 0, hex = "00 FF 10" },
  { offset = 3, text = "text" },
  { offset = 10, hex = "" },
]
strings = [ { text = "upper \u00e9" }, { hex = "01 02 03" }, { hex = "6C", verbatim = true } ]

[[def]]
type = ""
ext = ""
fnum = 'xy'
patterns = []

[[def]]
type = "Raw"
ext = "RAW"
pattern_block = "00 00 01 00 41 07"
string_block = "FF FF FF FF 41"
)");
  ASSERT_TRUE(c.ok) << c.Messages();
  EXPECT_EQ(Rebuilt(c.pack), c.pack);
}

TEST(RoundTripTest, BuildOfDumpGivesBackTheDefaultSources) {
  Sources sources;
  Diagnostics diags;
  ParseSourcePaths({SORN_PACK_DIR}, &sources, &diags);
  // Tested before the diagnostics, so a folder without definitions skips the test even if parsing
  // it reported an error.
  if (sources.definitions.empty()) GTEST_SKIP() << "no definitions in " << SORN_PACK_DIR;
  std::string pack;
  ASSERT_FALSE(diags.has_errors());
  ASSERT_TRUE(CompileSources(sources, &pack, &diags));
  EXPECT_EQ(Rebuilt(pack), pack);
}

// The pack built into the tools is what anyone gets from `sorn-pack build
// defs/`: the same bytes, so that the hash in every record traces the
// sources. The sources are copied into two folders in opposite orders, so
// that a file system listing entries in creation order lists them both ways.
TEST(RoundTripTest, BuildOfTheDefsFolderGivesTheBuiltInPackByteForByte) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(SORN_PACK_DIR)) {
    if (entry.path().extension() == ".toml") files.push_back(entry.path());
  }
  ASSERT_FALSE(files.empty()) << "no sources in " << SORN_PACK_DIR;
  // directory_iterator promises no order, so sorting fixes the first pass and makes the second its
  // exact reverse.
  std::sort(files.begin(), files.end());
  for (const bool reversed : {false, true}) {
    // A new folder for each pass: copy_file throws when the target exists, and files left from the
    // first pass would keep their old creation order.
    sorn::testing::TempDir dir;
    if (reversed) std::reverse(files.begin(), files.end());
    for (const auto& file : files) {
      std::filesystem::copy_file(file, dir.File(file.filename().string()));
    }
    Sources sources;
    Diagnostics diags;
    ParseSourcePaths({dir.path()}, &sources, &diags);
    std::string pack;
    ASSERT_TRUE(!diags.has_errors() && CompileSources(sources, &pack, &diags));
    // Compared inside EXPECT_TRUE, so a mismatch prints the advice below and not two binary packs.
    EXPECT_TRUE(pack == DefaultPackBytes())
        << "sorn-pack build defs/ differs from the built-in pack: defs/CMakeLists.txt must list "
           "every defs/*.toml file, in name order"
        << (reversed ? " (sources copied in reverse order)" : "");
  }
}

TEST(RoundTripTest, PacksFromElsewhereReadTheSameAfterDumpAndBuild) {
  const std::string info = Chunk("INFO", Field("TYPE", "T") + Field("EXT ", "E"));
  // After two leading bytes the PATT body holds one pattern: offset 0 and length 1 as 16-bit
  // little-endian numbers, then its single byte "A". The cases below vary this layout, for example
  // with length -2 or a byte left over after the pattern.
  const std::string patt = Chunk("PATT", std::string(2, '\0') + Le16(0) + Le16(1) + "A");
  const std::string good_def = Chunk("DEF ", Chunk("DATA", patt) + info);
  // Lengths inside the chunks are wrong on purpose where a case says so: "string block cut short"
  // announces 9 bytes and supplies 2. The binary type name needs its explicit length of 6 because
  // it begins with a zero byte, which would otherwise end the literal at once.
  const struct {
    const char* name;
    std::string pack;
  } cases[] = {
      {"count above the chunks", RawPack(4, good_def + good_def)},
      {"count below the chunks", RawPack(1, good_def + good_def)},
      {"negative count", RawPack(-3, good_def)},
      {"pad byte between definitions", RawPack(2, good_def + std::string(1, '\0') + good_def)},
      {"pattern block with a stray byte",
       RawPack(
           1, Chunk("DEF ", Chunk("DATA", Chunk("PATT", "xy" + Le16(0) + Le16(1) + "AZ")) + info))},
      {"negative pattern length",
       RawPack(1, Chunk("DEF ", Chunk("DATA", Chunk("PATT", std::string(2, '\0') + Le16(0) +
                                                                Le16(-2) + "AB")) +
                                    info))},
      {"string block cut short",
       RawPack(1, Chunk("DEF ",
                        Chunk("DATA", patt + Chunk("STRN", std::string(2, '\0') + Le32(9) + "AB")) +
                            info))},
      {"lower-case string",
       RawPack(1, Chunk("DEF ",
                        Chunk("DATA", patt + Chunk("STRN", std::string(2, '\0') + Le32(2) + "ab")) +
                            info))},
      {"later values win",
       RawPack(1, Chunk("DEF ", Chunk("DATA", patt) + info +
                                    Chunk("INFO", Field("TYPE", "Second") + Field("MIME", "m"))))},
      {"missing extension and odd FNUM",
       RawPack(1, Chunk("DEF ", Chunk("DATA", patt) +
                                    Chunk("INFO", Field("TYPE", "T") + Field("FNUM", "12345"))))},
      {"binary type name",
       RawPack(1,
               Chunk("DEF ", Chunk("DATA", patt) +
                                 Chunk("INFO", Field("TYPE", std::string("\x00\x81\xFF\\'\"", 6)) +
                                                   Field("EXT ", "\x7F"))))},
      {"chunks where they are not read",
       RawPack(1, Chunk("DEF ", patt + Chunk("DATA", patt + info) + info))},
      {"not a pack", std::string("RIFX0000SORN")},
      {"built with strings", Pack({Def("Text", "TXT").Pattern(0, "AB").String("CD")})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadingOf(Rebuilt(c.pack)), ReadingOf(c.pack)) << c.name;
  }
}

TEST(RoundTripTest, TomlStringsHoldAnyReadableText) {
  // These are texts in the tool's escaped form, not raw bytes: the second one reads back\\slash
  // once C++ has parsed it and stands for a single backslash. The compiled type is therefore
  // compared with what Unescape makes of the text, not with the text itself.
  for (const std::string s :
       {"plain", "back\\\\slash", "\"double\"", "'single'", "both ' and \" and \\\\"}) {
    const auto c = Compile("[[def]]\ntype = " + TomlString(s) + "\next = \"E\"\npatterns = []\n");
    ASSERT_TRUE(c.ok) << s << "\n" << c.Messages();
    std::string bytes, message;
    size_t at;
    ASSERT_TRUE(text::Unescape(s, &bytes, &at, &message));
    EXPECT_EQ(ParseDefsPack(c.pack)->at(1).type, bytes) << s;
  }
}

}  // namespace
}  // namespace sorn::packtool
