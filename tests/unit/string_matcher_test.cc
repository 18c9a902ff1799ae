#include "engine/string_matcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>

#include "platform/platform.h"

namespace sorn {
namespace {

struct Upper {
  std::array<uint8_t, 256> table;
  Upper() {
    for (int b = 0; b < 256; ++b) table[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
    platform::UpperCaseInPlace(table.data(), table.size());
  }
};

void ExpectLikePlainSearch(const std::vector<std::string>& needles, const std::string& text,
                           size_t budget_per_byte, const std::string& where) {
  static const Upper upper;
  const NeedleSearch search(needles, upper.table, {SearchKernel::kAvx2, budget_per_byte});
  std::vector<int32_t> live(needles.size());
  for (size_t i = 0; i < live.size(); ++i) live[i] = static_cast<int32_t>(i);
  NeedleSearch::Scratch scratch;
  search.Scan(text, live.data(), live.size(), &scratch);
  std::string u = text;
  platform::UpperCaseInPlace(reinterpret_cast<uint8_t*>(u.data()), u.size());
  for (size_t i = 0; i < needles.size(); ++i) {
    ASSERT_EQ(scratch.found(static_cast<int32_t>(i)), u.find(needles[i]) != std::string::npos)
        << where << ": needle " << i << " \"" << needles[i] << "\"";
  }
}

TEST(NeedleSearchTest, FindsWhatAPlainSearchOfTheUpperCasedTextFinds) {
  // Budgets: the window filter alone, the automaton alone, and the default,
  // under which dense texts move from the one to the other midway.
  std::mt19937 rng(1);
  for (int iter = 0; iter < 1500; ++iter) {
    std::vector<std::string> needles;
    std::set<std::string> seen;
    const int n = static_cast<int>(rng() % 300) + 1;
    for (int i = 0; i < n; ++i) {
      std::string s(rng() % 12 + 1, 'A');
      for (char& c : s) c = "ABC\xc9\x8a\x9f|"[rng() % 7];
      if (seen.insert(s).second) needles.push_back(s);
    }
    std::string text(rng() % 3000, 'x');
    for (char& c : text) c = "ABCabc\xe9\x9a\xff|"[rng() % 10];
    for (size_t budget : {size_t{1} << 30, size_t{0}, size_t{8}}) {
      ExpectLikePlainSearch(needles, text, budget, "iteration " + std::to_string(iter));
    }
  }
}

TEST(NeedleSearchTest, PaddingRunsSkippedWithoutMissingWhatBordersThem) {
  // Runs of zero and blank bytes (which fold alike) are passed over in
  // steps; needles that start or end inside a run, lie between two runs,
  // or are padding themselves must still be found at every alignment.
  std::mt19937 rng(2);
  const char* const pieces = "AB\xc9\x8a";
  for (int iter = 0; iter < 1500; ++iter) {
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
    ExpectLikePlainSearch(needles, text, size_t{1} << 30, "iteration " + std::to_string(iter));
  }
}

TEST(NeedleSearchTest, NeedlesThatKeepNearlyMatchingStayLinear) {
  // A thousand needles that agree with the text in all but their last
  // bytes: comparing each at every position would take 10^10 steps.
  static const Upper upper;
  std::vector<std::string> needles;
  for (int i = 0; i < 1000; ++i)
    needles.push_back(std::string(40 + i % 50, 'A') + "#" + std::to_string(i));
  const NeedleSearch search(needles, upper.table);
  const std::string text(1 << 20, 'a');
  std::vector<int32_t> live(needles.size());
  for (size_t i = 0; i < live.size(); ++i) live[i] = static_cast<int32_t>(i);
  NeedleSearch::Scratch scratch;
  search.Scan(text, live.data(), live.size(), &scratch);
  for (size_t i = 0; i < needles.size(); ++i) EXPECT_FALSE(scratch.found(static_cast<int32_t>(i)));
  // Only needle 7 has "#7" at its end and nothing after.
  search.Scan(text + needles[7], live.data(), live.size(), &scratch);
  for (size_t i = 0; i < needles.size(); ++i)
    EXPECT_EQ(scratch.found(static_cast<int32_t>(i)), i == 7) << i;
}

}  // namespace
}  // namespace sorn
