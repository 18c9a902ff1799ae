// --explain's walk against the engine: over seeded random packs and files,
// every definition's explained total is the points Engine::Analyze gives it
// (0 for those it does not list), and the parts add up to the total.
#include "engine/explain.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "defs/pack_reader.h"
#include "engine/engine.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace sorn {
namespace {

class Random {
 public:
  explicit Random(uint32_t seed) : rng_(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::string Bytes(int lo, int hi) {
    static const char kAlphabet[] = "ABab\xe9\xc9\x00|";
    std::string s(static_cast<size_t>(Int(lo, hi)), ' ');
    for (char& c : s) c = kAlphabet[Int(0, sizeof kAlphabet - 2)];
    return s;
  }
  // Bytes of `file` from a random place, often right.
  std::string Piece(const std::string& file, size_t* at, int max_len) {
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
      if (rnd.Int(0, 15) == 0) {
        patterns += testing::Le16(rnd.Int(-2, 2)) + testing::Le16(rnd.Int(-2, 2));
        continue;
      }
      size_t at = static_cast<size_t>(rnd.Int(0, 3));
      const std::string bytes = rnd.Piece(file.substr(0, 2100), &at, 4);
      AppendPattern(&patterns, static_cast<int32_t>(std::min<size_t>(at, 32767)), bytes);
    }
    if (rnd.Int(0, 9) == 0) patterns += rnd.Bytes(1, 3);  // a cut record
    def.RawPatterns(patterns);
    if (rnd.Int(0, 1) == 0) {
      std::string strings;
      for (int k = rnd.Int(0, 3); k > 0; --k) {
        size_t at = 0;
        if (rnd.Int(0, 15) == 0) {
          strings += testing::Le32(-1);
        } else {
          AppendString(&strings, Upper(rnd.Piece(file, &at, 6)));
        }
      }
      def.RawStrings(strings);
    }
    defs.push_back(def);
  }
  return WritePack(defs);
}

TEST(ExplainTest, TotalsAreTheEnginesPoints) {
  int matched_with_strings = 0;
  for (uint32_t seed = 1; seed <= 1500; ++seed) {
    Random rnd(seed);
    std::string file = rnd.Bytes(0, rnd.Int(0, 3) == 0 ? 2200 : 30);
    if (seed % 300 == 0) file += std::string(static_cast<size_t>(kWholeFileLimit), 'x') + "AB|ab";
    const auto defs = ParseDefsPack(MakePack(rnd, file));
    Engine engine;
    engine.set_yield(false);
    engine.SetDefinitions(defs);
    ASSERT_EQ(engine.Submit("f", MakeMemorySource(file)), 1);
    ASSERT_EQ(engine.Analyze(), 1);
    std::map<int32_t, int32_t> listed;
    for (int32_t r = 1; r <= engine.results().count(); ++r) {
      listed[engine.results().DefinitionAtRank(r)] = engine.results().PointsAtRank(r);
    }
    auto source = MakeMemorySource(file);
    ScanText scan(
        [](void* s, std::string* raw) { return static_cast<ContentSource*>(s)->ReadScanText(raw); },
        source.get());
    for (int32_t d = 1; d <= defs->read_count(); ++d) {
      const Explanation why = Explain(defs->at(d), engine.head(), &scan);
      const auto it = listed.find(d);
      const int32_t expected = it == listed.end() ? 0 : it->second;
      ASSERT_EQ(why.points > 0 ? why.points : 0, expected)
          << "seed " << seed << " definition " << d;
      if (expected == 0) continue;
      int64_t parts = 0;
      for (const PatternReason& p : why.patterns) {
        EXPECT_TRUE(p.held);
        parts += p.points;
      }
      for (const StringReason& s : why.strings) {
        EXPECT_TRUE(s.found);
        parts += s.points;
      }
      EXPECT_EQ(parts, expected) << "seed " << seed << " definition " << d;
      matched_with_strings += !why.strings.empty();
    }
  }
  EXPECT_GT(matched_with_strings, 500);  // the walk met found strings often
}

TEST(ExplainTest, OffsetsPastTheJoinCountFromTheTrailingSlice) {
  const uint64_t size = uint64_t{kWholeFileLimit} + 100;
  EXPECT_EQ(ScanTextToFileOffset(7, 1000), 7u);
  EXPECT_EQ(ScanTextToFileOffset(kWholeFileLimit - 1, kWholeFileLimit),
            uint64_t{kWholeFileLimit} - 1);
  EXPECT_EQ(ScanTextToFileOffset(kSliceBytes - 1, size), uint64_t{kSliceBytes} - 1);
  EXPECT_EQ(ScanTextToFileOffset(kSliceBytes + 1, size), size - kSliceBytes);
  EXPECT_EQ(ScanTextToFileOffset(kWholeFileLimit, size), size - 1);
}

}  // namespace
}  // namespace sorn
