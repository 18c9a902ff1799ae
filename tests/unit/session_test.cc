/*
 * Drives a Session through LoadDefsPack, SubmitFile, Analyze and GetInfo, against a pack and
 * sample files written to a temporary folder. The fixture's helpers load definitions, submit
 * contents and read answers back, so a typical test is a load, a submission, an analysis and then
 * checks by rank. The order matters: results appear with Analyze, and a reload or a failed
 * submission empties them. Expected points follow from the definitions: 1000 for a pattern byte at
 * offset 0, 1 for a pattern byte further on and 500 for a string byte.
 */
#include "api/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/scoring.h"
#include "pack/pack_reader.h"
#include "support/test_support.h"

namespace sorn {
namespace {

using testing::Def;
using testing::TempDir;

// GoogleTest builds a new fixture for each test, so no pack, submission or result carries over
// from one test to the next.
class SessionTest : public ::testing::Test {
 protected:
  // Loads `defs` as the pack of the test's folder.
  int32_t Load(const std::vector<DefinitionSource>& defs) {
    // The session is given the folder, not the file, so the pack must be stored under
    // kPackFileName to be found.
    dir_.Write(kPackFileName, testing::Pack(defs));
    return session_.LoadDefsPack(dir_.path().c_str());
  }
  int32_t Submit(const std::string& name, const std::string& contents) {
    return testing::Ok(session_.SubmitFile(dir_.Write(name, contents).c_str()));
  }
  // Reads a text answer. The call is expected to return 1 even for a rank without a result, where
  // the text is empty.
  std::string Text(int32_t code, int32_t rank) {
    char buf[kInfoTextMax + 2];
    // With the buffer full of 'x', the string can end only where GetInfo wrote a zero byte.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(session_.GetInfo(code, rank, buf), 1);
    return buf;
  }
  // Numeric answers come back as the return value, so no buffer is needed.
  int32_t Count() { return session_.GetInfo(kInfoResultCount, 0, nullptr); }
  int32_t Points(int32_t rank) { return session_.GetInfo(kInfoResultPoints, rank, nullptr); }

  // Declared before session_, so it is destroyed after it and the folder object outlives the
  // session.
  TempDir dir_;
  Session session_;
};

TEST_F(SessionTest, FreshEngineAnswersEmpty) {
  char buf[8] = "junk";
  // A numeric code empties the buffer too: "junk" must become the empty string although the
  // answer, 101, is in the return value.
  EXPECT_EQ(session_.GetInfo(kInfoLibVersion, 0, buf), 101);
  EXPECT_EQ(buf[0], '\0');
  EXPECT_EQ(session_.GetInfo(kInfoDefCount, 0, buf), 0);
  EXPECT_EQ(session_.GetInfo(kInfoResultCount, 0, buf), 0);
  EXPECT_EQ(testing::Ok(session_.Analyze()), 0);
}

TEST_F(SessionTest, UnknownCodeEmptiesTheBufferAndAnswersZero) {
  char buf[8] = "junk";
  for (int32_t code : {0, 5, 7, 1000, 1002, -1}) {
    // Refilled for each code, since the previous call emptied it and a call that wrote nothing
    // would otherwise pass.
    std::strcpy(buf, "junk");
    EXPECT_EQ(session_.GetInfo(code, 1, buf), 0);
    EXPECT_EQ(buf[0], '\0');
  }
}

TEST_F(SessionTest, IdentifiesAndRanksEndToEnd) {
  ASSERT_EQ(
      Load({Def("Zip archive", "ZIP").Pattern(0, "PK\x03\x04"),
            Def("Nothing", "NO").Pattern(0, "XX"),
            Def("Word document", "DOCX").Pattern(0, "PK\x03\x04").String("WORD/DOCUMENT.XML")}),
      3);
  ASSERT_EQ(Submit("a.docx", std::string("PK\x03\x04rest of it word/document.xml")), 1);
  ASSERT_EQ(testing::Ok(session_.Analyze()), 1);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Text(kInfoResultType, 1), "Word document");
  EXPECT_EQ(Text(kInfoResultExt, 1), "DOCX");
  // Four pattern bytes at offset 0 give 4000 and the 17 bytes of the string 8500, so 12500 beats
  // the 4000 of the plain archive. The file holds the string in lower case; the search runs over
  // upper-cased text.
  EXPECT_EQ(Points(1), 4000 + 17 * 500);
  EXPECT_EQ(Text(kInfoResultType, 2), "Zip archive");
  EXPECT_EQ(Points(2), 4000);
}

TEST_F(SessionTest, RanksOfOneResultAgreeAcrossCodes) {
  // Definitions 3, 7 and 9 match with 100, 200 and 100 points.
  std::vector<DefinitionSource> defs;
  for (int d = 1; d <= 9; ++d) {
    Def def("T" + std::to_string(d), "E" + std::to_string(d));
    if (d == 3 || d == 9) {
      // At offset 1 a byte is worth one point, so 100 bytes give 100 points; at offset 0 they
      // would give 100000.
      def.Pattern(1, std::string(100, 'a'));
    } else if (d == 7) {
      def.Pattern(1, std::string(200, 'a'));
    } else {
      def.Pattern(0, "nope");
    }
    defs.push_back(def);
  }
  Load(defs);
  Submit("f", std::string(1000, 'a'));
  ASSERT_EQ(testing::Ok(session_.Analyze()), 1);
  ASSERT_EQ(Count(), 3);
  // On equal points the later definition ranks first, hence 9 before 3. Type, extension and points
  // of a rank must all come from the same definition.
  const std::pair<std::string, int32_t> expected[] = {{"7", 200}, {"9", 100}, {"3", 100}};
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(Text(kInfoResultType, r), "T" + expected[r - 1].first);
    EXPECT_EQ(Text(kInfoResultExt, r), "E" + expected[r - 1].first);
    EXPECT_EQ(Points(r), expected[r - 1].second);
  }
}

TEST_F(SessionTest, RanksOutsideTheResultsAnswerEmpty) {
  std::vector<DefinitionSource> defs;
  for (int d = 1; d <= 5; ++d) defs.push_back(Def("T", "E").Pattern(0, d <= 2 ? "a" : "z"));
  Load(defs);
  Submit("f", "abc");
  testing::Ok(session_.Analyze());
  ASSERT_EQ(Count(), 2);
  // Two of five definitions match, so ranks 3 to 5 are valid definition numbers but not valid
  // ranks; a bound taken from the number of definitions would let them through.
  for (int32_t rank : {INT_MIN, -1, 0, 3, 4, 5, 6, INT_MAX}) {
    EXPECT_EQ(Text(kInfoResultType, rank), "") << rank;
    EXPECT_EQ(Text(kInfoResultExt, rank), "") << rank;
    EXPECT_EQ(Points(rank), 0) << rank;
  }
}

TEST_F(SessionTest, NullBufferIsNeverWritten) {
  Load({Def("T", "E").Pattern(0, "a")});
  Submit("f", "a");
  testing::Ok(session_.Analyze());
  // A text code still answers 1 when there is no buffer to fill.
  EXPECT_EQ(session_.GetInfo(kInfoResultType, 1, nullptr), 1);
  EXPECT_EQ(session_.GetInfo(kInfoResultPoints, 1, nullptr), 1000);
  EXPECT_EQ(session_.GetInfo(kInfoLibVersion, 0, nullptr), 101);
}

TEST_F(SessionTest, TextsAreCutAt4095BytesAndEndAtAZeroByte) {
  const std::string long_type(5000, 'L'), exact(4095, 'X');
  const std::string with_zero = std::string("0123456789") + '\0' + "hidden";
  // The second definition matches two bytes, 2000 points, and so ranks before the first with 1000.
  Load({Def(long_type, exact).Pattern(0, "a"), Def(with_zero, "E").Pattern(0, "ab")});
  Submit("f", "ab");
  testing::Ok(session_.Analyze());
  char buf[kInfoTextMax + 2];
  std::memset(buf, 'x', sizeof buf);
  session_.GetInfo(kInfoResultType, 2, buf);  // rank 2: 1000 points
  // The comparison takes in the terminator: 4095 bytes of the 5000 and then a zero. The 'x' after
  // it must be untouched.
  EXPECT_EQ(std::string(buf, 4096), std::string(4095, 'L') + '\0');
  EXPECT_EQ(buf[4096], 'x');
  EXPECT_EQ(Text(kInfoResultExt, 2), exact);
  EXPECT_EQ(Text(kInfoResultType, 1), "0123456789");
}

// The calling-order rules.
TEST_F(SessionTest, SubmitWithoutPackSucceedsAndFindsNothing) {
  EXPECT_EQ(Submit("f", "abc"), 1);
  EXPECT_EQ(testing::Ok(session_.Analyze()), 1);
  EXPECT_EQ(Count(), 0);
}

TEST_F(SessionTest, ReloadKeepsTheSubmissionAndEmptiesTheResults) {
  Load({Def("T", "E").Pattern(0, "a"), Def("U", "F").Pattern(0, "ab")});
  Submit("f", "abc");
  testing::Ok(session_.Analyze());
  ASSERT_EQ(Count(), 2);
  // The reload drops the list but not the submitted file, so the next Analyze works without
  // another SubmitFile.
  EXPECT_EQ(session_.LoadDefsPack(dir_.path().c_str()), 2);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(session_.GetInfo(kInfoDefCount, 0, nullptr), 2);
  EXPECT_EQ(testing::Ok(session_.Analyze()), 1);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Text(kInfoResultType, 1), "U");
}

TEST_F(SessionTest, SmallerPackShowsNothingOfTheEarlierList) {
  std::vector<DefinitionSource> many(20, Def("Many", "M").Pattern(0, "a"));
  Load(many);
  Submit("f", "abc");
  testing::Ok(session_.Analyze());
  ASSERT_EQ(Count(), 20);
  Load({Def("One", "O").Pattern(0, "zz")});
  EXPECT_EQ(Count(), 0);
  // All twenty former ranks are asked for, so that leftovers of the longer list would show.
  for (int32_t r = 1; r <= 20; ++r) {
    EXPECT_EQ(Points(r), 0);
    EXPECT_EQ(Text(kInfoResultType, r), "");
  }
}

TEST_F(SessionTest, FailedSubmissionEndsThePreviousOne) {
  Load({Def("T", "E").Pattern(0, "a")});
  Submit("f", "abc");
  testing::Ok(session_.Analyze());
  ASSERT_EQ(Count(), 1);
  const char* const bad_names[] = {"", "no-such-file", "a*b", "a?b", nullptr};
  for (const char* bad : bad_names) {
    // A null or empty name, a missing file and names with wildcards all fail alike: the submission
    // is refused, the old results go, and Analyze has nothing to work on and answers 0.
    EXPECT_EQ(testing::Ok(session_.SubmitFile(bad)), 0);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(testing::Ok(session_.Analyze()), 0);
  }
  // The pack stays loaded through the failures, so one good submission is enough to analyse again.
  EXPECT_EQ(testing::Ok(session_.SubmitFile(dir_.File("f").c_str())), 1);
  EXPECT_EQ(testing::Ok(session_.Analyze()), 1);
}

TEST_F(SessionTest, MissingFileIsNeverCreated) {
  EXPECT_EQ(testing::Ok(session_.SubmitFile(dir_.File("absent").c_str())), 0);
  EXPECT_EQ(session_.LoadDefsPack(dir_.File("nofolder").c_str()), 0);
  // Opening for reading must not leave an empty file or folder behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(SessionTest, RepeatedAnalysisGivesTheSameList) {
  std::vector<DefinitionSource> defs;
  // All six score 1000, so their order rests on the tie rule alone; a repeated analysis must
  // neither reorder the list nor append to it.
  for (int d = 0; d < 6; ++d) defs.push_back(Def("T" + std::to_string(d), "E").Pattern(0, "a"));
  Load(defs);
  Submit("f", "abc");
  testing::Ok(session_.Analyze());
  std::vector<std::string> first;
  for (int r = 1; r <= Count(); ++r) first.push_back(Text(kInfoResultType, r));
  for (int again = 0; again < 3; ++again) {
    ASSERT_EQ(testing::Ok(session_.Analyze()), 1);
    ASSERT_EQ(Count(), 6);
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(Text(kInfoResultType, r), first[r - 1]);
  }
}

TEST_F(SessionTest, PatternsUseTheSubmittedHeadAndStringsTheFileAtAnalysis) {
  Load({Def("T", "E").Pattern(0, "OLD").String("LATER")});
  Submit("f", "OLD contents");
  dir_.Write("f", "NEW contents, later");
  ASSERT_EQ(testing::Ok(session_.Analyze()), 1);
  ASSERT_EQ(Count(), 1);
  // "OLD" scores 3000 from the head kept at submission, though the file now begins with "NEW";
  // "LATER" scores 2500 and exists only in the rewritten file.
  EXPECT_EQ(Points(1), 3000 + 5 * 500);
}

TEST_F(SessionTest, FileGoneAtAnalysisFailsTheCallButKeepsOtherMatches) {
  Load({Def("Plain", "P").Pattern(0, "AB"), Def("Strings", "S").Pattern(0, "A").String("Q"),
        Def("Also", "A").Pattern(0, "ABC")});
  Submit("f", "ABCQ");
  std::filesystem::remove(dir_.File("f"));
  // Only "Strings" needs the file again, so it alone drops out; "Also" with 3000 and "Plain" with
  // 2000 are scored from the kept head.
  EXPECT_EQ(testing::Ok(session_.Analyze()), 0);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Text(kInfoResultType, 1), "Also");
  EXPECT_EQ(Text(kInfoResultType, 2), "Plain");
}

TEST_F(SessionTest, HeadHoldsAtMost2048Bytes) {
  Load({Def("At end", "E").Pattern(2046, "YZ"), Def("Past", "P").Pattern(2047, "ZW")});
  std::string contents(4000, '.');
  // Y, Z and W land at offsets 2046, 2047 and 2048. The head ends at offset 2047, so "YZ" just
  // fits and "ZW" lacks its last byte.
  contents.replace(2046, 3, "YZW");
  Submit("f", contents);
  EXPECT_EQ(session_.engine().head().size(), 2048u);
  testing::Ok(session_.Analyze());
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Text(kInfoResultType, 1), "At end");
  Submit("short", "abc");
  EXPECT_EQ(session_.engine().head(), "abc");
  Submit("empty", "");
  EXPECT_EQ(session_.engine().head(), "");
}

TEST_F(SessionTest, HugeDeclaredCountCostsOnlyWhatThePackHolds) {
  dir_.Write(kPackFileName, testing::RawPack(INT32_MAX, ""));
  EXPECT_EQ(session_.LoadDefsPack(dir_.path().c_str()), INT32_MAX);
  EXPECT_EQ(session_.GetInfo(kInfoDefCount, 0, nullptr), INT32_MAX);
  Submit("f", "abc");
  EXPECT_EQ(testing::Ok(session_.Analyze()), 1);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Text(kInfoResultType, INT32_MAX), "");
  // The declared count is reported as it stands, but no room for results may be reserved from it,
  // as the pack holds no definitions.
  EXPECT_EQ(session_.engine().results().capacity(), 0);
}

TEST_F(SessionTest, NegativeCountIsReportedAndLoadsNothing) {
  dir_.Write(kPackFileName, testing::RawPack(-3, ""));
  // The negative count is passed on unchanged, and a later analysis succeeds with an empty list.
  EXPECT_EQ(session_.LoadDefsPack(dir_.path().c_str()), -3);
  EXPECT_EQ(session_.GetInfo(kInfoDefCount, 0, nullptr), -3);
  Submit("f", "abc");
  EXPECT_EQ(testing::Ok(session_.Analyze()), 1);
  EXPECT_EQ(Count(), 0);
}

TEST_F(SessionTest, FolderTextIsOnlyRead) {
  dir_.Write(kPackFileName, testing::Pack({Def("T", "E").Pattern(0, "a")}));
  std::string folder = dir_.path();
  // The text to compare with after the load.
  const std::string before = folder;  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_EQ(session_.LoadDefsPack(folder.c_str()), 1);
  EXPECT_EQ(folder, before);
  EXPECT_EQ(session_.LoadDefsPack(nullptr), 0);  // no pack in the current folder
}

// ScanText bounds, on sparse files.
class ScanTextBoundsTest : public SessionTest {};

TEST_F(ScanTextBoundsTest, WholeFileUpToTheLimitAndSlicesAbove) {
  const uint64_t limit = kWholeFileLimit, slice = kSliceBytes;
  // Every definition matches the leading "H", so its string alone decides whether it is listed.
  Load({Def("Middle", "M").Pattern(0, "H").String("MID"),
        Def("Start", "S").Pattern(0, "H").String("FIRST"),
        Def("End", "E").Pattern(0, "H").String("LAST"),
        Def("Join", "J").Pattern(0, "H").String("X|Y"),
        Def("Across", "A").Pattern(0, "H").String("XQY"),
        Def("Pipe", "P").Pattern(0, "H").String("|")});
  struct Case {
    uint64_t size;
    std::vector<std::pair<uint64_t, std::string>> writes;
    std::vector<std::string> matches;
  };
  // One byte above the limit leaves out one byte, so "xqy" from slice - 1 becomes "X|Y". At limit
  // + 7 the gap covers offsets slice to slice + 6, which swallows "mid" at slice + 1; at slice - 3
  // it ends with the first slice and is found.
  const Case cases[] = {
      // Exactly the limit: loaded whole, no "|" anywhere.
      {limit, {{0, "H"}, {slice, "mid"}, {limit - 4, "last"}}, {"E", "M"}},
      // One byte more: the byte at offset SLICE_BYTES is absent and "|"
      // joins the two slices.
      {limit + 1, {{0, "H"}, {slice - 1, "xqy"}, {limit - 4, "last"}}, {"E", "J", "P"}},
      {limit + 1, {{0, "Hfirst"}, {slice - 3, "mid"}}, {"M", "P", "S"}},
      {limit + 7, {{0, "H"}, {slice + 1, "mid"}}, {"P"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    dir_.WriteSparse("big", c.size, c.writes);
    ASSERT_EQ(testing::Ok(session_.SubmitFile(dir_.File("big").c_str())), 1);
    ASSERT_EQ(testing::Ok(session_.Analyze()), 1);
    std::vector<std::string> found;
    for (int32_t r = 1; r <= Count(); ++r) found.push_back(Text(kInfoResultExt, r));
    // Results come in order of points, while the expected lists are alphabetical.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.matches);
  }
}

}  // namespace
}  // namespace sorn
