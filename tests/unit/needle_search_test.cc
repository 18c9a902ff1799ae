#include "engine/search/needle_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>

#include "platform/platform.h"

namespace sorn {
namespace {

const std::array<uint8_t, 256>& Upper() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
    platform::UpperCaseInPlace(t.data(), t.size());
    return t;
  }();
  return table;
}

std::string UpperCased(std::string s) {
  platform::UpperCaseInPlace(reinterpret_cast<uint8_t*>(s.data()), s.size());
  return s;
}

// Every road of the search: each kernel of the data-parallel filter this
// processor runs (a kernel it lacks falls back to one it has), the window
// filter alone, and the automaton alone.
struct Road {
  const char* name;
  NeedleSearch::Options options;
};
const Road kRoads[] = {
    {"avx512", {SearchKernel::kAvx512, 8}},
    {"avx2", {SearchKernel::kAvx2, 8}},
    {"ssse3", {SearchKernel::kSsse3, 8}},
    {"windows", {SearchKernel::kPortable, 8}},
    {"automaton", {SearchKernel::kPortable, 0}},
    // A budget so small that dense texts turn to the automaton midway.
    {"avx2, tight budget", {SearchKernel::kAvx2, 1}},
    {"windows, tight budget", {SearchKernel::kPortable, 1}},
};

// Scans `text` for the needles `live` (ids into `needles`, repeats allowed)
// on every road and compares each verdict with a plain search of the
// upper-cased text; needles not asked about are never reported.
void ExpectLikePlainSearch(const std::vector<std::string>& needles,
                           const std::vector<int32_t>& live, const std::string& text,
                           const std::string& where) {
  const std::string upper = UpperCased(text);
  std::vector<uint8_t> asked(needles.size(), 0);
  for (const int32_t id : live) asked[static_cast<size_t>(id)] = 1;
  for (const Road& road : kRoads) {
    const NeedleSearch search(needles, Upper(), road.options);
    NeedleSearch::Scratch scratch;
    search.Scan(text, live.data(), live.size(), &scratch);
    for (size_t i = 0; i < needles.size(); ++i) {
      const bool expected = asked[i] && upper.find(needles[i]) != std::string::npos;
      ASSERT_EQ(scratch.found(static_cast<int32_t>(i)), expected)
          << where << ", " << road.name << ": needle " << i << " of " << needles.size() << " (size "
          << needles[i].size() << ")";
    }
  }
}

std::vector<int32_t> All(size_t n) {
  std::vector<int32_t> ids(n);
  for (size_t i = 0; i < n; ++i) ids[i] = static_cast<int32_t>(i);
  return ids;
}

TEST(NeedleSearchTest, FindsWhatAPlainSearchOfTheUpperCasedTextFinds) {
  // Small alphabets, so that needles often occur and often nearly occur;
  // bytes whose upper-cased form differs (e, s caron, y diaeresis, letters)
  // and some that no byte upper-cases to (lower-case letters, so that such
  // needles are never found). Set sizes reach past what the data-parallel
  // filter takes (1024 needles) and what the window filter takes (4096).
  std::mt19937 rng(1);
  const char kNeedleBytes[] = "ABCa\xc9\x8a\x9f\xe9|\0 ";
  const char kTextBytes[] = "ABCabc\xe9\x9a\xff\xc9|\0 ";
  for (int iter = 0; iter < 400; ++iter) {
    const size_t wanted = iter % 40 == 0 ? 1500 + rng() % 4000 : rng() % 300 + 1;
    std::vector<std::string> needles;
    std::set<std::string> seen;
    while (needles.size() < wanted) {
      std::string s(rng() % (iter % 3 == 0 ? 40 : 12) + 1, 'A');
      for (char& c : s) c = kNeedleBytes[rng() % (sizeof kNeedleBytes - 1)];
      if (seen.insert(s).second) needles.push_back(s);
    }
    // A live subset with repeats, or every needle.
    std::vector<int32_t> live;
    if (iter % 2 == 0) {
      live = All(needles.size());
    } else {
      for (size_t k = rng() % (needles.size() + 1); k > 0; --k)
        live.push_back(static_cast<int32_t>(rng() % needles.size()));
    }
    std::string text(rng() % 3000, 'x');
    for (char& c : text) c = kTextBytes[rng() % (sizeof kTextBytes - 1)];
    // Needles in the text, some with their letters in lower case.
    for (int k = static_cast<int>(rng() % 6); k > 0 && !text.empty(); --k) {
      std::string s = needles[rng() % needles.size()];
      if (rng() % 2) {
        for (char& c : s) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
      }
      text.insert(rng() % text.size(), s);
    }
    ExpectLikePlainSearch(needles, live, text, "iteration " + std::to_string(iter));
  }
}

TEST(NeedleSearchTest, NeedlesAtTheBordersOfStepsAndOfTheTextAreFound) {
  // The filters look at 16, 32 or 64 positions a step and finish the text
  // from a copy: needles of every size from 1 to 70 bytes, starting and
  // ending on either side of each step border and at the text's two ends,
  // in texts whose length ends a step, or falls just short or long of one.
  const std::vector<std::string> needles = {"Q",
                                            "QZ",
                                            "QZ#",
                                            "QZ#K",
                                            "QZ#KV",
                                            "Q\xC9Z#KV\x8A",
                                            std::string("\0Q\0Z", 4),
                                            std::string(40, 'Q') + "Z",
                                            std::string(69, 'V') + "Q"};
  for (const size_t length : {1,  2,  3,  4,  15, 16, 17, 18,  19,  31,  32, 33,
                              34, 35, 63, 64, 65, 66, 67, 100, 128, 130, 131}) {
    for (size_t n = 0; n < needles.size(); ++n) {
      const std::string& needle = needles[n];
      if (needle.size() > length) continue;
      std::set<size_t> starts = {0, length - needle.size()};
      for (size_t border = 16; border <= length + 16; border += 16) {
        for (const size_t end : {border - 1, border, border + 1}) {
          if (end >= needle.size() && end <= length) starts.insert(end - needle.size());
        }
        for (const size_t start : {border - 1, border, border + 1}) {
          if (start + needle.size() <= length) starts.insert(start);
        }
      }
      for (const size_t start : starts) {
        // Lower-case bytes around it: they upper-case to a needle's
        // neighbours without being them.
        std::string text(length, 'q');
        text.replace(start, needle.size(), needle);
        ExpectLikePlainSearch(needles, All(needles.size()), text,
                              "needle " + std::to_string(n) + " at " + std::to_string(start) +
                                  " of " + std::to_string(length));
      }
    }
  }
}

TEST(NeedleSearchTest, PaddingRunsSkippedWithoutMissingWhatBordersThem) {
  // Runs of zero and blank bytes (which fold alike) are passed over in
  // steps; needles that start or end inside a run, lie between two runs,
  // or are padding themselves must still be found at every alignment.
  std::mt19937 rng(2);
  const char* const pieces = "AB\xc9\x8a";
  for (int iter = 0; iter < 600; ++iter) {
    std::vector<std::string> needles;
    std::set<std::string> seen;
    const int n = static_cast<int>(rng() % 40) + 1;
    for (int i = 0; i < n; ++i) {
      std::string s(rng() % 10 + 1, 'A');
      for (char& c : s) {
        const unsigned pick = rng() % 6;
        c = pick == 0 ? '\0' : pick == 1 ? ' ' : pieces[rng() % 4];
      }
      if (seen.insert(s).second) needles.push_back(s);
    }
    std::string text;
    while (text.size() < 2000) {
      text.append(rng() % 40, rng() % 2 ? '\0' : ' ');
      if (rng() % 4 == 0) text.append(rng() % 20, static_cast<char>(rng() % 2 ? '\0' : ' '));
      for (int k = static_cast<int>(rng() % 4); k >= 0; --k) {
        text.push_back(rng() % 5 == 0 ? needles[rng() % needles.size()][0] : pieces[rng() % 4]);
      }
      if (rng() % 3 == 0) text += needles[rng() % needles.size()];
    }
    ExpectLikePlainSearch(needles, All(needles.size()), text, "iteration " + std::to_string(iter));
  }
}

TEST(NeedleSearchTest, NeedlesThatKeepNearlyMatchingAreStillFound) {
  // A thousand needles that agree with the text in all but their last
  // bytes (comparing each at every position would take 10^10 steps), and
  // sixteen hundred of fifteen "A" and three more bytes, as a hostile pack
  // may hold: a text of one letter nearly matches them everywhere.
  std::vector<std::string> needles;
  for (int i = 0; i < 1000; ++i)
    needles.push_back(std::string(40 + i % 50, 'A') + "#" + std::to_string(i));
  for (int i = 0; i < 1600; ++i) {
    needles.push_back(std::string(15, 'A') + static_cast<char>(i % 256) +
                      static_cast<char>(i / 256) + static_cast<char>(i * 7 + 3));
  }
  const std::string text(1 << 20, 'a');
  const std::vector<int32_t> live = All(needles.size());
  for (const Road& road : kRoads) {
    const NeedleSearch search(needles, Upper(), road.options);
    NeedleSearch::Scratch scratch;
    search.Scan(text, live.data(), live.size(), &scratch);
    for (size_t i = 0; i < needles.size(); ++i)
      ASSERT_FALSE(scratch.found(static_cast<int32_t>(i))) << road.name << ": " << i;
    // Only needle 7 has "#7" at its end and nothing after.
    search.Scan(text + needles[7], live.data(), live.size(), &scratch);
    for (size_t i = 0; i < needles.size(); ++i)
      ASSERT_EQ(scratch.found(static_cast<int32_t>(i)), i == 7) << road.name << ": " << i;
  }
}

TEST(StringAutomatonTest, MarksEveryNeedleOnTheChainOfSuffixesOnce) {
  // Needles that end inside one another ("A", "AA", ... and "XA"), states
  // with one edge, with more than eight and with one for every byte value,
  // and needles that cannot occur (a lower-case byte): the automaton alone,
  // on texts that revisit the same transitions again and again. Where the
  // first occurrence of each ends, too (its pass stops once all are found).
  std::vector<std::string> needles;
  for (int k = 1; k <= 12; ++k) needles.push_back(std::string(static_cast<size_t>(k), 'A'));
  needles.push_back("XA");
  for (int b = 0; b < 256; ++b) needles.push_back(std::string("W") + static_cast<char>(b));
  for (int b = 0; b < 20; ++b) needles.push_back(std::string("VV") + static_cast<char>('A' + b));
  needles.push_back("VVq");
  const StringAutomaton automaton(needles, Upper());
  std::mt19937 rng(3);
  for (int iter = 0; iter < 300; ++iter) {
    std::string text(rng() % 200, ' ');
    for (char& c : text) c = "AaXWVvq\xff"[rng() % 8];
    if (iter % 3 == 0) text += std::string(rng() % 30, 'a');
    std::vector<uint8_t> found(needles.size(), 0);
    automaton.Scan(text, found.data());
    const std::string upper = UpperCased(text);
    std::vector<size_t> ends(needles.size(), 0);
    automaton.FirstEnds(text, ends.data());
    for (size_t i = 0; i < needles.size(); ++i) {
      const size_t at = upper.find(needles[i]);
      ASSERT_EQ(found[i] != 0, at != std::string::npos) << "iteration " << iter << ", needle " << i;
      ASSERT_EQ(ends[i], at == std::string::npos ? 0 : at + needles[i].size())
          << "iteration " << iter << ", needle " << i;
    }
  }
  // Every needle found before the text ends: the pass stops there.
  const StringAutomaton few({"AB", "B", "XAB", "Q"}, Upper());
  std::vector<size_t> ends(4, 0);
  few.FirstEnds("qxabab" + std::string(1000, 'B'), ends.data());
  EXPECT_EQ(ends, (std::vector<size_t>{4, 4, 4, 1}));
}

}  // namespace
}  // namespace sorn
