/*
 * Checks the pack writer from three sides: exact bytes at known offsets, values read back through
 * ParseDefsPack, and values too large for their fields, which must throw std::invalid_argument. A
 * last test joins parsed sets in memory and compares the result with a pack written from the same
 * definitions and parsed again, so writer and reader together supply the expected answer for
 * JoinDefinitionSets. Definitions in a set are numbered from 1.
 */
#include "pack/pack_writer.h"

#include <gtest/gtest.h>

#include "pack/pack_reader.h"
#include "support/test_support.h"

namespace sorn {
namespace {

using testing::Def;
using testing::Le16;
using testing::Le32;

// The lengths nest, each counting the bytes after its own field. Of 91 bytes, RIFF at 0 counts 91
// - 8 = 83, the length at 28 counts 91 - 32 = 59, and DEF at 32 counts 91 - 40 = 51, which is
// DATA's 8 + 16 plus INFO's 8 + 19.
TEST(PackWriterTest, WorkedExampleHasEveryFixedByte) {
  const std::string pack = testing::Pack({Def("Text", "TXT").Pattern(0, "AB")});
  // Fatal, because substr below throws when an offset lies past the end of a shorter pack.
  ASSERT_EQ(pack.size(), 91u);
  struct Fixed {
    size_t offset;
    std::string bytes;
  };
  const Fixed fixed[] = {
      {0, "RIFF"},
      {4, Le32(83)},
      {8, "SORN"},
      {20, Le32(1)},
      {28, Le32(59)},
      {32, "DEF " + Le32(51)},
      {40, "DATA" + Le32(16)},
      {48, "PATT" + Le32(8)},
      {58, Le16(0) + Le16(2) + "AB"},
      {64, "INFO" + Le32(19)},
      {72, "TYPE" + Le16(4) + "Text"},
      {82, "EXT " + Le16(3) + "TXT"},
  };
  for (const Fixed& f : fixed) {
    EXPECT_EQ(pack.substr(f.offset, f.bytes.size()), f.bytes) << "at offset " << f.offset;
  }
}

TEST(PackWriterTest, EveryFieldAndBlockReadsBackAsWritten) {
  Def def("Type \xe9", "EX");
  // The explicit length keeps the leading zero byte, at which a plain literal would end.
  def.Pattern(0, std::string("\0\x01", 2)).Pattern(300, "xyz").String("ONE").String("");
  // 32767 is the largest length a signed 16-bit field can hold.
  def.Field(pack::Tag::kMime, "a/b").Field(pack::Tag::kRem, std::string(32767, 'r'));
  def.Field(pack::Tag::kFnum, FnumValue(-7));
  const auto set = ParseDefsPack(testing::Pack({def, Def("Second", "2").Pattern(1, "Q")}));
  ASSERT_EQ(set->declared_count(), 2);
  ASSERT_EQ(set->read_count(), 2);
  EXPECT_EQ(set->at(1).type, "Type \xe9");
  EXPECT_EQ(set->at(1).ext, "EX");
  std::string patterns;
  AppendPattern(&patterns, 0, std::string("\0\x01", 2));
  AppendPattern(&patterns, 300, "xyz");
  EXPECT_EQ(set->at(1).patterns, patterns);
  // A string is stored as a four-byte length and its bytes, so the empty one still leaves four
  // zero bytes.
  EXPECT_EQ(set->at(1).strings, Le32(3) + "ONE" + Le32(0));
  ASSERT_NE(set->Info(1, pack::Tag::kMime), nullptr);
  EXPECT_EQ(*set->Info(1, pack::Tag::kMime), "a/b");
  EXPECT_EQ(set->Info(1, pack::Tag::kRem)->size(), 32767u);
  EXPECT_EQ(ReadLE32(*set->Info(1, pack::Tag::kFnum), 0), -7);
  EXPECT_EQ(set->Info(2, pack::Tag::kMime), nullptr);
  EXPECT_EQ(set->at(2).strings, "");
}

TEST(PackWriterTest, RefusesValuesThatDoNotFitTheirFields) {
  std::string block;
  EXPECT_THROW(AppendPattern(&block, 32768, "A"), std::invalid_argument);
  EXPECT_THROW(AppendPattern(&block, -1, "A"), std::invalid_argument);
  EXPECT_THROW(AppendPattern(&block, 0, std::string(32768, 'A')), std::invalid_argument);
  // Offset and length both sit exactly on the limit; one more in either is refused above.
  EXPECT_NO_THROW(AppendPattern(&block, 32767, std::string(32767, 'A')));
  EXPECT_THROW(testing::Pack({Def(std::string(32768, 't'), "X")}), std::invalid_argument);
}

// Joined sets read as the pack their definitions are written as: the same
// definitions, fields, count, damage and size, whatever the parts held
// (unknown and repeated tags, an empty string block, a cut record, a part
// that declares more than it holds, an empty pack).
TEST(PackWriterTest, JoinedSetsReadAsTheirWrittenPack) {
  using testing::Chunk;
  using testing::Field;
  const std::string plain = testing::Pack(
      {Def("Zip", "ZIP").Pattern(0, "PK").String("MIMETYPE").Field(pack::Tag::kMime, "a/z"),
       Def().Pattern(4, "x").Field(pack::Tag::kTag, "bare")});
  const std::string info = Field("TYPE", "Odd") + Field("XTRA", "unknown") +
                           Field("MIME", "first") + Field("MIME", "second") + Field("EXT ", "O");
  const std::string skip(2, '\0');  // the two bytes before a block
  // STRN holds only its two leading bytes, so the block is present but has no string records.
  const std::string data = Chunk("PATT", skip + Le16(0) + Le16(1) + "O") + Chunk("STRN", skip);
  // Declares three definitions but holds one, with INFO ahead of DATA, the reverse of the writer's
  // order.
  const std::string odd =
      testing::RawPack(3, Chunk("DEF ", Chunk("INFO", info) + Chunk("DATA", data)));
  // The pattern record claims nine bytes and only two follow.
  const std::string cut = testing::Pack(
      {Def("Cut", "C").RawPatterns(Le16(0) + Le16(9) + "ab"), Def("After", "A").Pattern(0, "A")});
  const std::string empty = testing::Pack({});

  const std::vector<std::vector<std::string>> cases = {
      {plain}, {plain, plain}, {odd, plain}, {plain, cut, odd}, {empty, plain, empty}, {empty}};
  for (const auto& packs : cases) {
    std::vector<std::shared_ptr<const DefinitionSet>> parts;
    std::vector<DefinitionSource> sources;
    for (const std::string& bytes : packs) {
      parts.push_back(ParseDefsPack(bytes));
      for (int32_t d = 1; d <= parts.back()->read_count(); ++d) {
        sources.push_back(SourceOf(*parts.back(), d));
      }
    }
    const std::string written = WritePack(sources);
    const auto expected = ParseDefsPack(written);
    std::shared_ptr<const DefinitionSet> joined;
    ASSERT_TRUE(JoinDefinitionSets(parts, &joined).ok());
    parts.clear();  // the joined set keeps what it needs
    SCOPED_TRACE(::testing::Message()
                 << packs.size() << " parts, " << expected->read_count() << " definitions");
    EXPECT_TRUE(joined->recognised());
    // For {odd, plain} this is 1 + 2 = 3, the definitions read, not the 3 + 2 that the parts
    // declare.
    EXPECT_EQ(joined->declared_count(), expected->declared_count());
    ASSERT_EQ(joined->read_count(), expected->read_count());
    EXPECT_EQ(joined->damage(), expected->damage());
    // The size to match is that of the newly written pack, not the sum of the parts' sizes.
    EXPECT_EQ(joined->byte_size(), written.size());
    for (int32_t d = 1; d <= expected->read_count(); ++d) {
      EXPECT_EQ(joined->at(d).type, expected->at(d).type) << d;
      EXPECT_EQ(joined->at(d).ext, expected->at(d).ext) << d;
      EXPECT_EQ(joined->at(d).patterns, expected->at(d).patterns) << d;
      EXPECT_EQ(joined->at(d).strings, expected->at(d).strings) << d;
      for (int t = 0; t < pack::kTagCount; ++t) {
        const ByteView* a = joined->Info(d, static_cast<pack::Tag>(t));
        const ByteView* b = expected->Info(d, static_cast<pack::Tag>(t));
        // Fatal unless both are null or both are set, so testing one pointer is enough before both
        // are dereferenced.
        ASSERT_EQ(a == nullptr, b == nullptr) << d << " " << pack::kTagIds[t];
        if (a) {
          EXPECT_EQ(*a, *b) << d << " " << pack::kTagIds[t];
        }
      }
    }
  }
}

}  // namespace
}  // namespace sorn
