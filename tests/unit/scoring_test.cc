#include "engine/scoring.h"

#include <gtest/gtest.h>

#include "defs/pack_writer.h"
#include "support/test_support.h"

namespace sorn {
namespace {

using testing::Le16;
using testing::Le32;

std::string Patterns(std::initializer_list<std::pair<int32_t, std::string>> records) {
  std::string block;
  for (const auto& [offset, bytes] : records) AppendPattern(&block, offset, bytes);
  return block;
}

std::string Strings(std::initializer_list<std::string> records) {
  std::string block;
  for (const auto& s : records) AppendString(&block, s);
  return block;
}

struct PatternCase {
  const char* name;
  std::string block;
  std::string head;
  int32_t points;
};

TEST(PatternTest, PointsOfAPatternBlock) {
  const std::string head = "ABCDEFGHIJKLMNOP";
  const PatternCase cases[] = {
      {"EmptyBlock", "", head, 0},
      {"BlockShorterThanTwoBytes", "\x01", head, 0},
      {"OnlySizeZeroPatterns", Patterns({{0, ""}, {5, ""}}), head, 0},
      {"StartAndLaterPattern", Patterns({{0, "ABCD"}, {8, "IJ"}}), head, 4 * 1000 + 2 * 1},
      {"LaterPatternOnly", Patterns({{10, "KLM"}}), head, 3},
      {"ReachingTheHeadEndIsTested", Patterns({{14, "OP"}}), head, 2},
      {"OneByteFurtherFails", Patterns({{15, "PQ"}}), head, 0},
      {"MismatchFails", Patterns({{0, "ABCD"}, {1, "X"}}), head, 0},
      {"SizeZeroPatternPastTheHeadHolds", Patterns({{0, "A"}, {3000, ""}}), head, 1000},
      {"NegativeOffsetRejectsTheDefinition", Patterns({{0, "AB"}}) + Le16(-1) + Le16(1) + "A", head,
       0},
      {"NegativeLengthRejectsTheDefinition", Patterns({{0, "AB"}}) + Le16(0) + Le16(-4), head, 0},
      {"RecordCutByTheBlockEndComparesWhatExists", Le16(0) + Le16(3) + "AB", head, 2000},
      {"CutFieldReadsAsZero", Patterns({{0, "A"}}) + "\x01", head, 1000},
      {"PatternPastTheFirst2048BytesNeverHolds", Patterns({{2047, "ZZ"}}), std::string(2048, 'Z'),
       0},
      {"EmptyHeadMatchesNothing", Patterns({{0, "A"}}), "", 0},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(ScorePatterns(c.block, c.head), c.points) << c.name;
  }
}

TEST(PatternTest, PointsWrapAsSigned32BitSums) {
  EXPECT_EQ(AddPoints(INT32_MAX, 1, 1), INT32_MIN);
  EXPECT_EQ(AddPoints(0, 5000000, kStringPoints), static_cast<int32_t>(2500000000u));
  // 1049 patterns of 2048 bytes at offset 0: 2,148,352,000 points, negative
  // as a signed sum, so the definition does not match.
  const std::string head(2048, 'q');
  std::string block;
  for (int i = 0; i < 1049; ++i) AppendPattern(&block, 0, head);
  EXPECT_LT(ScorePatterns(block, head), 0);
}

struct FakeFile {
  std::string contents;
  bool opens = true;
  int loads = 0;
};

bool LoadFake(void* context, std::string* raw) {
  auto* f = static_cast<FakeFile*>(context);
  ++f->loads;
  if (!f->opens) return false;
  *raw = f->contents;
  return true;
}

struct StringCase {
  const char* name;
  std::string block;
  std::string contents;
  int32_t points;  // from 2000 pattern points
};

TEST(StringTest, PointsOfAStringBlock) {
  const StringCase cases[] = {
      {"EmptyBlockKeepsPatternPoints", "", "anything", 2000},
      {"AllFound", Strings({"ABCD", "EFGHIJ"}), "xxabcdyyefghijzz", 2000 + 4 * 500 + 6 * 500},
      {"OneMissing", Strings({"ABCD", "NOPE"}), "abcd", 0},
      {"SizeZeroStringFoundInNonEmptyText", Strings({""}), "x", 2000},
      {"SizeZeroStringNotFoundInEmptyText", Strings({""}), "", 0},
      {"LowerCaseStringIsNeverFound", Strings({"abc"}), "abc", 0},
      {"UpperCasingCoversBytesAbove127", Strings({"\xc9T\xc9"}), "\xe9t\xe9", 2000 + 1500},
      {"NegativeLengthRejects", Strings({"A"}) + Le32(-1), "A", 0},
      {"RecordCutByTheBlockEndSearchesWhatExists", Le32(10) + "AB", "xab", 2000 + 1000},
      {"StringLongerThanTheText", Strings({"ABCDEFGH"}), "abc", 0},
  };
  for (const StringCase& c : cases) {
    FakeFile file{c.contents};
    ScanText scan(&LoadFake, &file);
    const StringOutcome out = ScoreStrings(c.block, 2000, &scan);
    EXPECT_EQ(out.points, c.points) << c.name;
    EXPECT_FALSE(out.load_failed) << c.name;
  }
}

TEST(StringTest, TextIsLoadedOnceAndOnlyWhenAStringIsTested) {
  FakeFile file{"abc"};
  ScanText scan(&LoadFake, &file);
  ScoreStrings("", 1, &scan);
  EXPECT_EQ(file.loads, 0);
  ScoreStrings(Strings({"A"}), 1, &scan);
  ScoreStrings(Strings({"B", "C"}), 1, &scan);
  EXPECT_EQ(file.loads, 1);
}

TEST(StringTest, EmptyTextIsLoadedAgainAtEveryTest) {
  FakeFile file{""};
  ScanText scan(&LoadFake, &file);
  ScoreStrings(Strings({"A"}), 1, &scan);
  ScoreStrings(Strings({"B"}), 1, &scan);
  EXPECT_EQ(file.loads, 2);
}

TEST(StringTest, NegativeLengthIsRejectedBeforeTheTextIsLoaded) {
  FakeFile file{"abc"};
  ScanText scan(&LoadFake, &file);
  EXPECT_EQ(ScoreStrings(Le32(-5) + "A", 1, &scan).points, 0);
  EXPECT_EQ(file.loads, 0);
}

TEST(StringTest, FailedLoadGivesZeroAndMarksTheAnalysis) {
  FakeFile file{"abc", false};
  ScanText scan(&LoadFake, &file);
  const StringOutcome out = ScoreStrings(Strings({"A"}), 7, &scan);
  EXPECT_EQ(out.points, 0);
  EXPECT_TRUE(out.load_failed);
}

TEST(StringTest, SearchHasNoQuadraticCase) {
  // A needle that almost matches everywhere: a naive search would compare
  // 10^4 bytes at each of 10^6 positions.
  const std::string hay(1000000, 'A');
  const std::string needle = std::string(10000, 'A') + "B";
  EXPECT_FALSE(Contains(hay, needle));
  EXPECT_TRUE(Contains(hay + needle, needle));
}

}  // namespace
}  // namespace sorn
