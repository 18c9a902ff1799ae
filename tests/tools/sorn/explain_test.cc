// The trace that --explain shows, against the engine's own results: over
// seeded random packs and files, every listed definition's trace totals its
// points, its parts add up, every record it shows held, and every string it
// shows found stands, upper-cased, at the offset it gives.
#include <gtest/gtest.h>

#include <random>

#include "engine/engine.h"
#include "pack/pack_reader.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace sorn {
namespace {

// Draws everything from one seeded generator, so with the same standard library a seed named in a
// failure message gives the same pack and file again.
class Random {
 public:
  explicit Random(uint32_t seed) : rng_(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::string Bytes(int lo, int hi) {
    static const char kAlphabet[] = "ABab\xe9\xc9\x00|";
    std::string s(static_cast<size_t>(Int(lo, hi)), ' ');
    // The literal holds 8 bytes, among them a NUL, and its terminator makes sizeof 9. The highest
    // index is therefore 7, which keeps the terminator out and the embedded NUL in.
    for (char& c : s) c = kAlphabet[Int(0, sizeof kAlphabet - 2)];
    return s;
  }
  // Bytes of `file` from a random place, often right.
  std::string Piece(const std::string& file, size_t* at, int max_len) {
    // About one piece in five, and any piece of an empty file, is random bytes instead. `*at` is
    // then left alone, so the caller's starting value serves as the offset.
    if (file.empty() || Int(0, 4) == 0) return Bytes(0, max_len);
    *at = static_cast<size_t>(Int(0, static_cast<int>(file.size()) - 1));
    return file.substr(*at, static_cast<size_t>(Int(0, max_len)));
  }

 private:
  std::mt19937 rng_;
};

std::string Upper(std::string s) {
  platform::UpperCaseInPlace(reinterpret_cast<uint8_t*>(s.data()), s.size());
  return s;
}

std::string MakePack(Random& rnd, const std::string& file) {
  std::vector<DefinitionSource> defs;
  for (int d = rnd.Int(1, 20); d > 0; --d) {
    testing::Def def("T", "E");
    std::string patterns;
    for (int k = rnd.Int(0, 3); k > 0; --k) {
      // About one record in 16 is just two small 16-bit values with no pattern bytes after them,
      // so the reader and the trace also meet records that AppendPattern was not asked to write.
      if (rnd.Int(0, 15) == 0) {
        patterns += testing::Le16(rnd.Int(-2, 2)) + testing::Le16(rnd.Int(-2, 2));
        continue;
      }
      size_t at = static_cast<size_t>(rnd.Int(0, 3));
      // Only the first 2100 bytes are offered, so `at` stays below 2100, well within the 32767
      // that the next line allows.
      const std::string bytes = rnd.Piece(file.substr(0, 2100), &at, 4);
      AppendPattern(&patterns, static_cast<int32_t>(std::min<size_t>(at, 32767)), bytes);
    }
    if (rnd.Int(0, 9) == 0) patterns += rnd.Bytes(1, 3);  // a cut record
    def.RawPatterns(patterns);
    // Half of the definitions get a string block. It may still be empty, as the loop can run zero
    // times, so both a missing and an empty block occur.
    if (rnd.Int(0, 1) == 0) {
      std::string strings;
      for (int k = rnd.Int(0, 3); k > 0; --k) {
        size_t at = 0;
        if (rnd.Int(0, 15) == 0) {
          strings += testing::Le32(-1);
        } else {
          // Strings are stored upper-cased, while the file keeps its mixed case. `at` is needed
          // only for the call, since a string is added without an offset.
          AppendString(&strings, Upper(rnd.Piece(file, &at, 6)));
        }
      }
      def.RawStrings(strings);
    }
    defs.push_back(def);
  }
  return WritePack(defs);
}

TEST(ExplainTest, TracesAddUpToTheEnginesPoints) {
  int matched_with_strings = 0;
  for (uint32_t seed = 1; seed <= 1500; ++seed) {
    Random rnd(seed);
    std::string file = rnd.Bytes(0, rnd.Int(0, 3) == 0 ? 2200 : 30);
    // Five of the seeds, 300 to 1500, make a file longer than kWholeFileLimit, with matchable
    // bytes at its very end.
    if (seed % 300 == 0) file += std::string(static_cast<size_t>(kWholeFileLimit), 'x') + "AB|ab";
    const auto defs = ParseDefsPack(MakePack(rnd, file));
    Engine engine(Engine::Options{.yield = false});
    engine.set_trace(true);
    engine.SetDefinitions(defs);
    ASSERT_TRUE(engine.Submit("f", MemorySource::Holding(file)).ok());
    ASSERT_TRUE(engine.Analyze().ok());
    const std::string upper = Upper(file);
    for (int32_t r = 1; r <= engine.results().count(); ++r) {
      const Trace& why = engine.TraceAtRank(r);
      const int32_t points = engine.results().PointsAtRank(r);
      const std::string where = "seed " + std::to_string(seed) + " rank " + std::to_string(r);
      ASSERT_EQ(why.points, points) << where;
      int64_t parts = 0;
      for (const PatternTrace& p : why.patterns) {
        EXPECT_TRUE(p.held) << where;
        parts += p.points;
      }
      for (const StringTrace& s : why.strings) {
        EXPECT_TRUE(s.found) << where;
        if (!s.bytes.empty()) {
          // The trace gives offsets into the file, and upper-casing keeps the length, so they hold
          // in `upper` too. An offset past the end makes compare throw, which also fails the test.
          EXPECT_EQ(upper.compare(s.offset, s.bytes.size(), s.bytes), 0) << where;
        }
        parts += s.points;
      }
      // The parts are summed in 64 bits and narrowed only here, to compare with the engine's
      // 32-bit points.
      EXPECT_EQ(static_cast<int32_t>(parts), points) << where;
      matched_with_strings += !why.strings.empty();
    }
  }
  // The loops above would pass without checking anything if no definition with strings ever
  // matched; this keeps the test from becoming empty.
  EXPECT_GT(matched_with_strings, 500);  // the walk met found strings often
}

}  // namespace
}  // namespace sorn
