#include "engine/scoring.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "pack/pack_reader.h"
#include "pack/pack_writer.h"
#include "support/test_support.h"

namespace sorn {
namespace {

using testing::Le16;
using testing::Le32;

// Records go into the block in list order; cases append raw Le16 fields after them when they need
// a negative or cut record.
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
  // Zero stands for no match, but an empty block also sums to 0, so the two look alike here.
  int32_t points;
};

TEST(PatternTest, PointsOfAPatternBlock) {
  const std::string head = "ABCDEFGHIJKLMNOP";
  // The head has 16 bytes, so "OP" at 14 ends exactly at its end and scores 2, while "PQ" at 15
  // would need one byte more and gives 0. Bytes matched at offset 0 earn 1000 each and later ones
  // 1 each: "ABCD" at 0 with "IJ" at 8 makes 4002. A failed or negative record also cancels what
  // earlier records earned. A record cut short scores for the bytes it has, as "AB" does with a
  // stated length of 3.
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
  // At 500 points a byte, 5000000 bytes make 2500000000, which wraps to -1794967296.
  EXPECT_EQ(AddPoints(0, 5000000, kStringPoints), static_cast<int32_t>(2500000000u));
  // 1049 patterns of 2048 bytes at offset 0: 2,148,352,000 points, negative
  // as a signed sum, so the definition does not match.
  const std::string head(2048, 'q');
  std::string block;
  // One pattern fewer would still fit: 1048 * 2,048,000 is 2,146,304,000, just below INT32_MAX.
  for (int i = 0; i < 1049; ++i) AppendPattern(&block, 0, head);
  EXPECT_LT(ScorePatterns(block, head), 0);
}

// A source over bytes that counts its read-throughs: the first is the head
// at submission, every later one a load of the ScanText.
class CountingSource : public Source {
 public:
  explicit CountingSource(std::string bytes) : bytes_(std::move(bytes)), memory_(bytes_) {}
  Status Size(uint64_t* size) override {
    ++opens_;
    if (opens_ > 1 && !reopens_) return Status::CannotOpen("gone");
    if (opens_ > 1 && emptied_) memory_ = MemorySource(std::string_view());
    return memory_.Size(size);
  }
  Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override {
    ++reads_;
    return memory_.ReadAt(offset, out, n, got);
  }
  bool SmallReadsAreCheap() const override { return cheap_; }
  int loads() const { return opens_ - 1; }
  int reads() const { return reads_; }
  void refuse_reopening() { reopens_ = false; }
  void empty_after_submission() { emptied_ = true; }
  void make_reads_dear() { cheap_ = false; }

 private:
  std::string bytes_;
  MemorySource memory_;
  int opens_ = 0;
  int reads_ = 0;
  bool cheap_ = true;
  bool reopens_ = true;
  bool emptied_ = false;
};

// Every definition below holds the pattern 01 02 at offset 0 (2000 points)
// and the file opens with those bytes, so the strings decide.
constexpr char kPrefix[] = "\x01\x02";

// The block goes in as given, so cases can carry negative lengths and cut records.
DefinitionSource WithStrings(const std::string& block) {
  return testing::Def("T", "T").Pattern(0, kPrefix).RawStrings(block);
}

struct Analysed {
  std::vector<int32_t> points;  // by definition, 0 for no match
  bool ok = false;
  int loads = 0;
  int reads = 0;
};

// The file at analysis; kDear: the same, from a source whose small reads
// are dear (read whole).
enum class Later { kSame, kGone, kEmpty, kDear };

// `pieces`: the contents read and searched in pieces.
Analysed Analyse(const std::vector<DefinitionSource>& defs, const std::string& contents,
                 Later later = Later::kSame, bool pieces = false) {
  Engine engine(Engine::Options{.yield = false, .scan_in_pieces = pieces});
  engine.SetDefinitions(ParseDefsPack(testing::Pack(defs)));
  CountingSource source(contents);
  if (later == Later::kGone) source.refuse_reopening();
  if (later == Later::kEmpty) source.empty_after_submission();
  if (later == Later::kDear) source.make_reads_dear();
  Analysed a;
  a.points.assign(defs.size(), 0);
  if (!engine.Submit("f", &source).ok()) return a;
  a.ok = engine.Analyze().ok();
  for (int32_t r = 1; r <= engine.results().count(); ++r) {
    a.points[static_cast<size_t>(engine.results().DefinitionAtRank(r)) - 1] =
        engine.results().PointsAtRank(r);
  }
  a.loads = source.loads();
  a.reads = source.reads();
  return a;
}

struct StringCase {
  const char* name;
  std::string block;
  std::string contents;  // after the two pattern bytes
  int32_t points;        // from 2000 pattern points
};

TEST(StringTest, PointsOfAStringBlock) {
  const StringCase cases[] = {
      {"EmptyBlockKeepsPatternPoints", "", "anything", 2000},
      {"AllFound", Strings({"ABCD", "EFGHIJ"}), "xxabcdyyefghijzz", 2000 + 4 * 500 + 6 * 500},
      {"OneMissing", Strings({"ABCD", "NOPE"}), "abcd", 0},
      {"SizeZeroStringFoundInNonEmptyText", Strings({""}), "x", 2000},
      {"LowerCaseStringIsNeverFound", Strings({"abc"}), "abc", 0},
      {"UpperCasingCoversBytesAbove127", Strings({"\xc9T\xc9"}), "\xe9t\xe9", 2000 + 1500},
      {"NegativeLengthRejects", Strings({"A"}) + Le32(-1), "A", 0},
      {"RecordCutByTheBlockEndSearchesWhatExists", Le32(10) + "AB", "xab", 2000 + 1000},
      {"StringLongerThanTheText", Strings({"ABCDEFGHIJKL"}), "abc", 0},
  };
  for (const bool pieces : {false, true}) {
    for (const StringCase& c : cases) {
      const Analysed a =
          Analyse({WithStrings(c.block)}, kPrefix + c.contents, Later::kSame, pieces);
      EXPECT_EQ(a.points[0], c.points) << c.name << (pieces ? " in pieces" : "");
      EXPECT_TRUE(a.ok) << c.name;
    }
  }
}

TEST(StringTest, TextIsLoadedOnceAndOnlyWhenAStringIsTested) {
  for (const bool pieces : {false, true}) {
    EXPECT_EQ(Analyse({WithStrings("")}, std::string(kPrefix) + "abc", Later::kSame, pieces).loads,
              0);
    const Analysed a = Analyse({WithStrings(Strings({"A"})), WithStrings(Strings({"B", "C"}))},
                               std::string(kPrefix) + "abc", Later::kSame, pieces);
    EXPECT_EQ(a.loads, 1);
    EXPECT_EQ(a.points, (std::vector<int32_t>{2500, 3000}));
  }
}

TEST(StringTest, EmptyTextIsLoadedAgainAtEveryTest) {
  for (const bool pieces : {false, true}) {
    const Analysed a = Analyse({WithStrings(Strings({"A"})), WithStrings(Strings({"B"}))},
                               std::string(kPrefix) + "ab", Later::kEmpty, pieces);
    EXPECT_EQ(a.loads, 2);
    EXPECT_EQ(a.points, (std::vector<int32_t>{0, 0}));
    EXPECT_TRUE(a.ok);
  }
}

TEST(StringTest, NegativeLengthIsRejectedBeforeTheTextIsLoaded) {
  const Analysed a = Analyse({WithStrings(Le32(-5) + "A")}, std::string(kPrefix) + "abc");
  EXPECT_EQ(a.points[0], 0);
  EXPECT_EQ(a.loads, 0);
}

TEST(StringTest, FailedLoadGivesZeroAndFailsTheAnalysis) {
  for (const bool pieces : {false, true}) {
    const Analysed a =
        Analyse({WithStrings(Strings({"A"})), testing::Def("U", "U").Pattern(0, kPrefix)},
                std::string(kPrefix) + "abc", Later::kGone, pieces);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.points, (std::vector<int32_t>{0, 2000}));  // the others are listed all the same
  }
}

// Contents read in pieces find a string wherever it stands whole in the
// ScanText: across the seams of the pieces (a few hundred KiB apart), one
// longer than a piece across a seam, one with "|" across the join of the
// slices of a large file; and, as read whole, not one in the middle part
// that the ScanText leaves out.
TEST(StringTest, PiecesFindWhatTheWholeTextHolds) {
  const auto marked = [](size_t size, std::initializer_list<std::pair<size_t, std::string>> at) {
    std::string contents(size, '.');
    contents.replace(0, 2, kPrefix);
    for (const auto& [offset, bytes] : at) contents.replace(offset, bytes.size(), bytes);
    return contents;
  };
  const std::string long_one(300000, 'L');
  const size_t seam = size_t{256} << 10;
  const std::string medium = marked(4 * seam + 77, {{seam - 3, "SEAMONE"},
                                                    {2 * seam - 1, "XY"},
                                                    {2 * seam + 10, long_one},
                                                    {4 * seam + 70, "TAIL"}});
  const size_t large_size = static_cast<size_t>(kWholeFileLimit) + 2 * seam;
  const std::string large = marked(large_size, {{kSliceBytes - 3, "JOI"},
                                                {large_size - kSliceBytes, "NED"},
                                                {kWholeFileLimit / 2 + seam, "MIDDLE"}});
  struct Case {
    const char* what;
    const std::string& contents;
    std::string block;
    int32_t points;  // from 2000 pattern points
  };
  const Case cases[] = {
      {"across seams", medium, Strings({"SEAMONE", "XY", "TAIL"}), 2000 + 13 * 500},
      {"longer than a piece, across a seam", medium, Strings({long_one}), 2000 + 300000 * 500},
      {"across the join", large, Strings({"JOI|NED"}), 2000 + 7 * 500},
      {"in the middle part", large, Strings({"MIDDLE"}), 0},
  };
  for (const Case& c : cases) {
    const int32_t whole = Analyse({WithStrings(c.block)}, c.contents).points[0];
    const int32_t pieces =
        Analyse({WithStrings(c.block)}, c.contents, Later::kSame, true).points[0];
    EXPECT_EQ(whole, c.points) << c.what;
    EXPECT_EQ(pieces, whole) << c.what;
  }
  // A source whose small reads are dear is read in two reads, as ever: the
  // head and the ScanText.
  const std::vector<DefinitionSource> seams = {WithStrings(Strings({"SEAMONE", "XY", "TAIL"}))};
  EXPECT_GT(Analyse(seams, medium, Later::kSame, true).reads, 2);
  const Analysed dear = Analyse(seams, medium, Later::kDear, true);
  EXPECT_EQ(dear.reads, 2);
  EXPECT_EQ(dear.points[0], 2000 + 13 * 500);
}

}  // namespace
}  // namespace sorn
