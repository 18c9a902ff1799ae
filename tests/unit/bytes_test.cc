/*
 * Checks that the byte helpers give defined answers when asked for more than the input holds:
 * integers take missing bytes as zero, ranges are cut or empty, and identifiers do not match.
 */
#include "pack/bytes.h"

#include <gtest/gtest.h>

namespace sorn {
namespace {

TEST(BytesTest, IntegersRunningPastTheEndReadMissingBytesAsZero) {
  const std::string s("\x01\x02\x03", 3);
  EXPECT_EQ(ReadLE16(s, 0), 0x0201);
  EXPECT_EQ(ReadLE16(s, 2), 0x0003);
  EXPECT_EQ(ReadLE32(s, 0), 0x030201);
  EXPECT_EQ(ReadLE32(s, 1), 0x0302);
  EXPECT_EQ(ReadLE32(s, 100), 0);
}

TEST(BytesTest, IntegersAreSigned) {
  EXPECT_EQ(ReadLE16(std::string("\xff\xff", 2), 0), -1);
  EXPECT_EQ(ReadLE16(std::string("\x00\x80", 2), 0), -32768);
  EXPECT_EQ(ReadLE32(std::string("\xfe\xff\xff\xff", 4), 0), -2);
}

TEST(BytesTest, SubRangeIsCutAtTheEnd) {
  const std::string s = "abcdef";
  EXPECT_EQ(SubRange(s, 2, 3), "cde");
  EXPECT_EQ(SubRange(s, 4, 100), "ef");
  EXPECT_EQ(SubRange(s, 6, 1), "");
  EXPECT_EQ(SubRange(s, 60, 1), "");
}

TEST(BytesTest, IdentifiersNeedAllFourBytes) {
  const std::string s = "xxDEF DE";
  EXPECT_TRUE(IdAt(s, 2, "DEF "));
  // Two bytes remain at 6; unlike in the integer reads, the missing ones do not count as zeros.
  EXPECT_FALSE(IdAt(s, 6, "DE\0\0"));
  EXPECT_FALSE(IdAt(s, 3, "DEF "));
  EXPECT_FALSE(IdAt(s, 9, "DEF "));
}

}  // namespace
}  // namespace sorn
