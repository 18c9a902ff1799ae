// The record cursors: what each step yields, with its status, and where the
// walk ends, for whole, cut, short and negative records.
#include "pack/records.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace sorn {
namespace {

using testing::Le16;
using testing::Le32;

// One cursor step with its payload copied into a string, so a step stays valid without the
// container it came from.
struct Step {
  size_t position;
  int32_t length;
  std::string bytes;
  RecordStatus status;
};

// Walks a whole container and keeps each step. The end is taken after Next has returned false, so
// it is the cursor's final position, not the start of the last chunk.
std::vector<Step> Chunks(const std::string& container, uint64_t* end) {
  ChunkCursor cursor(container);
  std::vector<Step> steps;
  Chunk c;
  while (cursor.Next(&c)) steps.push_back({c.position, c.length, std::string(c.payload), c.status});
  *end = cursor.position();
  return steps;
}

TEST(RecordsTest, ChunkWalk) {
  struct Case {
    const char* name;
    std::string container;
    std::vector<Step> steps;
    uint64_t end;
  };
  // A chunk is an eight-byte header and its payload, with no padding: in the first case the second
  // chunk starts at 8 + 1 = 9 and the walk ends at 17. The cursor moves by the declared length
  // even past the data, so the cut case ends at 8 + 5 = 13 in a 10-byte container.
  const Case cases[] = {
      {"two whole chunks",
       "DATA" + Le32(1) + "x" + "INFO" + Le32(0),
       {{0, 1, "x", RecordStatus::kWhole}, {9, 0, "", RecordStatus::kWhole}},
       17},
      {"a length past the end is cut",
       "DATA" + Le32(5) + "ab",
       {{0, 5, "ab", RecordStatus::kCut}},
       13},
      {"a header of six bytes reads its length's missing bytes as zero",
       std::string("DATA\x02\x00", 6),
       {{0, 2, "", RecordStatus::kShortHeader}},
       10},
      {"one byte left ends the walk",
       "DATA" + Le32(0) + "z",
       {{0, 0, "", RecordStatus::kWhole}},
       8},
      {"a negative length ends the walk",
       "DATA" + Le32(-3) + "INFO" + Le32(0),
       {{0, -3, "", RecordStatus::kNegative}},
       0},
  };
  for (const Case& c : cases) {
    uint64_t end = 0;
    const std::vector<Step> steps = Chunks(c.container, &end);
    // Fatal, because the loop indexes the expected steps by the actual count.
    ASSERT_EQ(steps.size(), c.steps.size()) << c.name;
    for (size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].position, c.steps[i].position) << c.name;
      EXPECT_EQ(steps[i].length, c.steps[i].length) << c.name;
      EXPECT_EQ(steps[i].bytes, c.steps[i].bytes) << c.name;
      EXPECT_EQ(steps[i].status, c.steps[i].status) << c.name;
    }
    // After a negative length the final position is not compared, so the 0 in that row promises
    // nothing about where the cursor stops.
    if (c.steps.empty() || c.steps.back().status != RecordStatus::kNegative) {
      EXPECT_EQ(end, c.end) << c.name;
    }
  }
}

TEST(RecordsTest, AFieldOfNegativeLengthTakesNothingAndTheWalkGoesOn) {
  // The first field's six header bytes are still consumed and the -2 moves the cursor no further,
  // so the next step starts at "EXT ".
  const std::string payload = "TYPE" + Le16(-2) + "EXT " + Le16(3) + "TXT";
  FieldCursor cursor(payload);
  Field f;
  ASSERT_TRUE(cursor.Next(&f));
  EXPECT_EQ(f.status, RecordStatus::kNegative);
  EXPECT_TRUE(f.value.empty());
  ASSERT_TRUE(cursor.Next(&f));
  EXPECT_TRUE(f.Is("EXT "));
  EXPECT_EQ(f.value, "TXT");
  EXPECT_FALSE(cursor.Next(&f));
}

TEST(RecordsTest, PatternAndStringWalksEndAtANegativeRecord) {
  // The second record is negative by its offset, -1, although its length is valid. The whole
  // record "C" after it must not be reached.
  const std::string patterns =
      Le16(0) + Le16(1) + "A" + Le16(-1) + Le16(1) + "B" + Le16(0) + Le16(1) + "C";
  PatternCursor p(patterns);
  PatternRecord pr;
  ASSERT_TRUE(p.Next(&pr));
  EXPECT_EQ(pr.bytes, "A");
  ASSERT_TRUE(p.Next(&pr));
  EXPECT_EQ(pr.status, RecordStatus::kNegative);
  EXPECT_FALSE(p.Next(&pr));

  const std::string strings = Le32(2) + "AB" + Le32(-7) + Le32(1) + "C";
  StringCursor s(strings);
  StringRecord sr;
  ASSERT_TRUE(s.Next(&sr));
  EXPECT_EQ(sr.bytes, "AB");
  ASSERT_TRUE(s.Next(&sr));
  EXPECT_EQ(sr.status, RecordStatus::kNegative);
  EXPECT_FALSE(s.Next(&sr));
}

TEST(RecordsTest, PackHeader) {
  // The count is reported as the header gives it: 3, although the area holds a single chunk.
  const std::string pack = testing::RawPack(3, "DEF " + Le32(0));
  const PackHeader h = ReadPackHeader(pack);
  EXPECT_TRUE(h.recognised);
  EXPECT_EQ(h.count, 3);
  EXPECT_EQ(h.area, "DEF " + Le32(0));
  EXPECT_FALSE(ReadPackHeader("RIFF\0\0\0\0SORX").recognised);
  // Twelve bytes are enough to be recognised; with nothing after them the count reads as 0.
  const PackHeader shortest = ReadPackHeader(std::string("RIFF\0\0\0\0SORN", 12));
  EXPECT_TRUE(shortest.recognised);
  EXPECT_EQ(shortest.count, 0);
  EXPECT_TRUE(shortest.area.empty());
}

}  // namespace
}  // namespace sorn
