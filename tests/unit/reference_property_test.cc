// The engine against a plain reference walk over thousands of seeded random
// packs and files: the same result lists, points and ranks. The reference
// follows the rules as directly as possible: every definition in pack order,
// the pattern test on the head, the string test by a plain search of the
// upper-cased contents, and the recursive partition-exchange sort.
#include <gtest/gtest.h>

#include <random>

#include "engine/engine.h"
#include "engine/scoring.h"
#include "pack/pack_reader.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace sorn {
namespace {

struct Reference {
  std::vector<int32_t> points{0}, definition{0}, rank_order{0};
  int32_t count = 0;
  bool ok = true;

  void Sort(int64_t lo, int64_t hi) {
    const int32_t pivot = points[lo + (hi - lo) / 2];
    int64_t i = lo, j = hi;
    while (i <= j) {
      while (points[i] > pivot && i < hi) ++i;
      while (points[j] < pivot && j > lo) --j;
      if (i <= j) {
        if (i < j) {
          std::swap(points[i], points[j]);
          std::swap(rank_order[i], rank_order[j]);
        }
        ++i;
        --j;
      }
    }
    if (lo < j) Sort(lo, j);
    if (i < hi) Sort(i, hi);
  }
};

std::string ScanTextOf(const std::string& file) {
  std::string t = file.size() <= static_cast<size_t>(kWholeFileLimit)
                      ? file
                      : file.substr(0, kSliceBytes) + "|" + file.substr(file.size() - kSliceBytes);
  platform::UpperCaseInPlace(reinterpret_cast<uint8_t*>(t.data()), t.size());
  return t;
}

Reference Walk(const DefinitionSet& defs, const std::string& file) {
  Reference ref;
  const int32_t n = defs.read_count();
  ref.points.assign(n + 1, 0);
  ref.definition.assign(n + 1, 0);
  ref.rank_order.resize(n + 1);
  for (int32_t i = 0; i <= n; ++i) ref.rank_order[i] = i;
  const std::string head = file.substr(0, kHeadBytes);
  std::string scan;
  bool loaded = false;
  for (int32_t d = 1; d <= n; ++d) {
    const ByteView pb = defs.at(d).patterns;
    int32_t points = 0;
    bool rejected = false;
    for (size_t c = 0; c + 2 <= pb.size();) {
      const int16_t off = ReadLE16(pb, c), len = ReadLE16(pb, c + 2);
      if (off < 0 || len < 0) {
        rejected = true;
        break;
      }
      const ByteView pat = SubRange(pb, c + 4, static_cast<uint64_t>(len));
      c += 4 + static_cast<size_t>(len);
      bool holds = true;
      if (static_cast<size_t>(off) + static_cast<size_t>(len) <= head.size()) {
        for (size_t k = 0; k < pat.size(); ++k) holds = holds && pat[k] == head[off + k];
      } else {
        holds = pat.empty();
      }
      if (!holds) {
        rejected = true;
        break;
      }
      points = AddPoints(points, pat.size(), off == 0 ? 1000 : 1);
    }
    if (rejected) points = 0;
    if (points > 0) {
      const ByteView sb = defs.at(d).strings;
      for (size_t c = 0; c + 2 <= sb.size();) {
        const int32_t len = ReadLE32(sb, c);
        if (len < 0) {
          points = 0;
          break;
        }
        const ByteView s = SubRange(sb, c + 4, static_cast<uint64_t>(len));
        c += 4 + static_cast<size_t>(len);
        if (!loaded || scan.empty()) {
          scan = ScanTextOf(file);
          loaded = true;
        }
        if (scan.empty() || ByteView(scan).find(s) == ByteView::npos) {
          points = 0;
          break;
        }
        points = AddPoints(points, s.size(), 500);
      }
    }
    if (points > 0) {
      ++ref.count;
      ref.points[ref.count] = points;
      ref.definition[ref.count] = d;
    }
  }
  if (ref.count > 0) ref.Sort(1, ref.count);
  return ref;
}

// Random packs over a small alphabet, so that patterns and strings often
// hold, with damaged records mixed in.
class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  char Byte() {
    static const char kAlphabet[] = "ABCab\xe9\xc9\x9a\x8a\xff\x9f\x00| ";
    return kAlphabet[Int(0, sizeof kAlphabet - 2)];
  }
  std::string Bytes(int lo, int hi) {
    std::string s(static_cast<size_t>(Int(lo, hi)), ' ');
    for (char& c : s) c = Byte();
    return s;
  }

  std::string File() {
    if (Int(0, 200) == 0) {  // past the whole-file limit: two slices
      std::string big(static_cast<size_t>(kWholeFileLimit) + static_cast<size_t>(Int(1, 5000)),
                      'x');
      for (int k = 0; k < 50; ++k)
        big[static_cast<size_t>(Int(0, static_cast<int>(big.size()) - 1))] = Byte();
      return big;
    }
    std::string f = Bytes(0, Int(0, 3) == 0 ? 2100 : (Int(0, 2) == 0 ? 200 : 40));
    if (Int(0, 4) == 0) {  // runs of padding
      for (int k = Int(1, 3); k > 0; --k) {
        f.insert(static_cast<size_t>(Int(0, static_cast<int>(f.size()))),
                 static_cast<size_t>(Int(1, 90)), Int(0, 1) ? '\0' : ' ');
      }
    }
    if (Int(0, 1) == 0) f.replace(0, std::min<size_t>(f.size(), 4), "ABAB");
    // Strings of the pack, in either letter case, so that long ones are
    // found too: anywhere, or starting or ending on either side of a border
    // of the search's steps (16, 32 and 64 bytes) or at the end.
    for (int k = Int(0, 3); k > 0 && !strings_.empty() && !f.empty(); --k) {
      std::string s = strings_[static_cast<size_t>(Int(0, static_cast<int>(strings_.size()) - 1))];
      for (char& c : s) {
        if (Int(0, 1) && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      }
      size_t at = static_cast<size_t>(Int(0, static_cast<int>(f.size())));
      if (Int(0, 1) == 0) {
        const size_t border = 16 * static_cast<size_t>(Int(0, static_cast<int>(f.size() / 16)));
        const size_t end = border + static_cast<size_t>(Int(-1, 1));
        at = Int(0, 1) ? border + static_cast<size_t>(Int(0, 2)) - 1
                       : (end >= s.size() ? end - s.size() : 0);
        at = std::min(at, f.size());
      }
      f.insert(at, s);
      if (Int(0, 5) == 0) f += s;  // at the very end
    }
    return f;
  }

  // A string of zero or blank bytes around one or two others.
  std::string Padding() {
    std::string s(static_cast<size_t>(Int(1, 12)), Int(0, 1) ? '\0' : ' ');
    for (int k = Int(0, 2); k > 0; --k)
      s[static_cast<size_t>(Int(0, static_cast<int>(s.size()) - 1))] = Byte();
    return s;
  }

  // Bytes that often stand at the start of a file.
  std::string Likely(int lo, int hi) {
    std::string s(static_cast<size_t>(Int(lo, hi)), 'A');
    for (size_t k = 0; k < s.size(); ++k) s[k] = Int(0, 3) == 0 ? Byte() : "AB"[k % 2];
    return s;
  }

  // `n` definitions with the pattern "AB" at offset 0 and up to `most`
  // strings each; `*strings` gets each definition's strings.
  std::string ManyStringsPack(int n, int most, std::vector<std::vector<std::string>>* strings) {
    std::vector<DefinitionSource> defs;
    for (int d = 0; d < n; ++d) {
      testing::Def def("M" + std::to_string(d), "E");
      std::string patterns;
      AppendPattern(&patterns, 0, "AB");
      def.RawPatterns(patterns);
      std::string block;
      strings->emplace_back();
      for (int k = Int(most / 2, most); k > 0; --k) {
        const std::string s = Int(0, 3) == 0 ? Upper(Bytes(1, 3)) : Upper(Bytes(5, 30));
        strings->back().push_back(s);
        AppendString(&block, s);
      }
      def.RawStrings(block);
      defs.push_back(def);
    }
    return WritePack(defs);
  }

  // Lower-cases some of the letters of `s` (the ScanText upper-cases them).
  std::string SomeLower(std::string s) {
    for (char& c : s) {
      if (Int(0, 1) && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return s;
  }

  std::string Pack(int n = -1) {
    std::vector<DefinitionSource> defs;
    if (n < 0) n = Int(0, 40);
    for (int d = 0; d < n; ++d) {
      testing::Def def("T" + std::to_string(d), "E");
      std::string patterns;
      const int np = Int(0, 3);
      for (int k = 0; k < np; ++k) {
        const int kind = Int(0, 19);
        if (kind == 0) {
          patterns += testing::Le16(Int(-3, 3)) + testing::Le16(Int(-3, 3));  // damaged or odd
        } else {
          const int offset = kind < 12 ? 0 : (kind < 18 ? Int(0, 8) : Int(2030, 2100));
          AppendPattern(&patterns, offset, offset == 0 ? Likely(0, 3) : Bytes(0, 3));
        }
      }
      if (Int(0, 9) == 0) patterns += Bytes(1, 3);  // trailing cut record
      def.RawPatterns(patterns);
      if (Int(0, 2) == 0) {
        std::string strings;
        const int ns = Int(0, 3);
        for (int k = 0; k < ns; ++k) {
          if (Int(0, 15) == 0) {
            strings += testing::Le32(-Int(1, 5));
          } else {
            // Short, likely, long (past a vector's width), padding-like
            // (zero and blank runs), and bytes whose upper-cased form
            // differs, stored either way.
            const int kind = Int(0, 5);
            const std::string s = kind == 0   ? Likely(0, 3)
                                  : kind == 1 ? Bytes(0, 4)
                                  : kind == 2 ? Upper(Bytes(4, 12))
                                  : kind == 3 ? Upper(Bytes(20, 70))
                                  : kind == 4 ? Padding()
                                              : Bytes(4, 12);
            strings_.push_back(s);
            AppendString(&strings, s);
          }
        }
        if (Int(0, 9) == 0) strings += Bytes(1, 5);
        def.RawStrings(strings);
      }
      defs.push_back(def);
    }
    return WritePack(defs);
  }

 private:
  static std::string Upper(std::string s) {
    platform::UpperCaseInPlace(reinterpret_cast<uint8_t*>(s.data()), s.size());
    return s;
  }

  std::mt19937 rng_;
  std::vector<std::string> strings_;
};

void ExpectSame(const Engine& engine, const Reference& ref, int32_t ok, const std::string& where) {
  const ResultList& r = engine.results();
  ASSERT_EQ(r.count(), ref.count) << where;
  EXPECT_EQ(ok == 1, ref.ok) << where;
  for (int32_t p = 0; p <= r.capacity(); ++p) {
    ASSERT_EQ(r.points()[p], ref.points[p]) << where << " position " << p;
    ASSERT_EQ(r.definition_index()[p], ref.definition[p]) << where << " position " << p;
    ASSERT_EQ(r.rank_order()[p], ref.rank_order[p]) << where << " position " << p;
  }
}

// Indexes of `defs` for every road of the string search: each kernel of the
// data-parallel filter that this processor runs, the window filter alone,
// the automaton alone, and a budget so small that texts turn from a filter
// to the automaton midway.
std::vector<std::shared_ptr<const PackIndex>> EveryRoad(
    const std::shared_ptr<const DefinitionSet>& defs) {
  std::vector<std::shared_ptr<const PackIndex>> packs;
  for (const SearchKernel k : {SearchKernel::kAvx512, SearchKernel::kAvx2, SearchKernel::kSsse3}) {
    auto index = PackIndex::Make(defs, {k, 8});
    if (packs.empty() || packs.back()->search().kernel() != index->search().kernel())
      packs.push_back(std::move(index));
  }
  packs.push_back(PackIndex::Make(defs, {SearchKernel::kPortable, 8}));
  packs.push_back(PackIndex::Make(defs, {SearchKernel::kPortable, 0}));
  packs.push_back(PackIndex::Make(defs, {BestSearchKernel(), 1}));
  return packs;
}

// The engine over each of `packs` gives the plain walk's results for `file`.
void ExpectEveryRoadAgrees(const std::vector<std::shared_ptr<const PackIndex>>& packs,
                           const std::string& file, const Reference& ref, bool yield,
                           const std::string& where) {
  for (const auto& pack : packs) {
    // The yielding engine reads the contents whole; the other in pieces.
    Engine engine(Engine::Options{.yield = yield, .scan_in_pieces = !yield});
    engine.SetIndex(pack);
    ASSERT_TRUE(engine.Submit("f", MemorySource::Holding(file)).ok());
    const int32_t ok = testing::Ok(engine.Analyze());
    ExpectSame(engine, ref, ok, where);
  }
}

TEST(ReferencePropertyTest, IndexedEngineAgreesWithThePlainWalk) {
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    Generator gen(seed);
    const auto defs = ParseDefsPack(gen.Pack());
    const auto packs = EveryRoad(defs);
    for (int f = 0; f < 4; ++f) {
      const std::string file = gen.File();
      const Reference ref = Walk(*defs, file);
      ExpectEveryRoadAgrees(packs, file, ref, f % 2 == 0,
                            "seed " + std::to_string(seed) + " file " + std::to_string(f));
    }
  }
}

TEST(ReferencePropertyTest, LargePacksAgreeToo) {
  // Large enough that the index keys its offset-0 definitions by two bytes.
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    Generator gen(seed * 7919);
    const auto defs = ParseDefsPack(gen.Pack(3000));
    const auto packs = EveryRoad(defs);
    for (int f = 0; f < 100; ++f) {
      const std::string file = gen.File();
      const Reference ref = Walk(*defs, file);
      ExpectEveryRoadAgrees(packs, file, ref, false,
                            "seed " + std::to_string(seed) + " file " + std::to_string(f));
    }
  }
}

TEST(ReferencePropertyTest, ThousandsOfLiveStringsAgree) {
  // Definitions that all hold for a head of "AB", with up to 2,000 strings
  // each: the strings an analysis looks for run past what the data-parallel
  // filter takes (1,024) and what the window filter takes (4,096).
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    Generator gen(seed * 104729);
    std::vector<std::vector<std::string>> strings;
    const auto defs =
        ParseDefsPack(gen.ManyStringsPack(static_cast<int>(seed) * 3, 2000, &strings));
    const auto packs = EveryRoad(defs);
    for (int f = 0; f < 6; ++f) {
      // Every string of one definition (it matches), or all but one (it
      // fails, unless that one occurs by chance), amid other bytes.
      const auto& chosen = strings[static_cast<size_t>(f) % strings.size()];
      const size_t left_out = f % 2 ? static_cast<size_t>(gen.Int(0, 3)) : chosen.size();
      std::string file = "AB";
      for (size_t k = 0; k < chosen.size(); ++k) {
        if (k != left_out) file += gen.SomeLower(chosen[k]) + gen.Bytes(0, 3);
      }
      const Reference ref = Walk(*defs, file);
      ExpectEveryRoadAgrees(packs, file, ref, false,
                            "seed " + std::to_string(seed) + " file " + std::to_string(f));
    }
  }
}

}  // namespace
}  // namespace sorn
